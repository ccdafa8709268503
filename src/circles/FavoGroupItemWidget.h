#pragma once

#include "model/VLFavo.h"
#include "widgets/list/ListFormItemWidget.h"

class QLabel;

// One followed circle in the main window's circle lists: a selection marker,
// the round portrait with the unread badge beside it, the name and the
// introduction. Single, sticky selection: a click makes the row current and
// a second click does not deselect it. Selecting announces the circle through
// SignalForwarder::ChangeCurrentGroup.
//
// A list holds a row for every followed circle, often hundreds: a row carries
// no style sheet of its own (it paints its background and marker, its labels
// take fonts and palettes) and fetches its portrait when it is first painted,
// that is when it first comes into view.
class FavoGroupItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit FavoGroupItemWidget(const VLFavo& favo, QWidget* parent = nullptr);

    // Fills name and introduction from the circle; its portrait follows once
    // the row is painted.
    void SetFavoGroup(const VLFavoGroup& group);
    // Replaces the entry and shows its circle.
    void SetFavo(const VLFavo& favo);
    // Shows the unread count ("···" from 100, no badge at 0) and reports it
    // through GroupMessageCountUpdated, also when it did not change.
    void SetGroupMessageCount(int count);
    int GroupMessageCount() const { return message_count_; }

    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return false; }
    bool IsMultiSelectable() override { return false; }

    // The followed entry shown; the main window finds rows by its ids.
    VLFavo favo_;

signals:
    void GroupMessageCountUpdated(int count);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyLook();
    void LoadPortrait();

    QLabel* portrait_label_ = nullptr;
    QLabel* badge_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* introduction_label_ = nullptr;
    bool selected_ = false;
    bool hovered_ = false;
    int message_count_ = 0;
    // The portrait still to fetch; empty once asked for (or when none).
    QString pending_portrait_url_;
};
