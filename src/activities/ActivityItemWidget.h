#pragma once

#include "model/VLActivity.h"
#include "widgets/list/ListFormItemWidget.h"

#include <QMap>
#include <QString>
#include <QVector>

class ActivityCommentForm;
class ActivityControlForm;
class ActivityDocumentDisplayForm;
class ActivityImageWidget;
class ActivityTextLabel;
class ActivityVideoMeetingWidget;
class ActivityVideoWidget;
class ActivityVoicePlayerForm;
class ActivityVoiceReportWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The card of one activity in a feed: the author with the time of posting
// and, for the author or a circle administrator (role 1), a menu to delete
// the activity; the text, folded when it is long; the media of the
// activity's kind; the like and comment bar; the comment panel while it is
// open; and a thin bottom rule. The card keeps its height exact: after
// every change it sums the heights of its parts and fixes its own height to
// the sum, so the list lays the cards one below the other.
class ActivityItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    // Texts taller than this fold to kFoldedTextHeight.
    static constexpr int kFoldThreshold = 192;
    static constexpr int kFoldedTextHeight = 125;

    // `role` is the user's role in the activity's circle; `is_own_activity`
    // whether the user wrote it.
    ActivityItemWidget(const VLActivity& activity, int role, bool is_own_activity, QWidget* parent = nullptr);
    ~ActivityItemWidget() override;

    bool IsSelected() const override { return true; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

    const VLActivity& activity() const { return activity_; }
    QLabel* portrait_label() const { return portrait_label_; }
    QLabel* name_label() const { return name_label_; }
    QLabel* time_label() const { return time_label_; }
    // Null when the card offers no menu.
    QPushButton* drop_down_button() const { return drop_down_button_; }
    // Null without a text block.
    ActivityTextLabel* text_label() const { return text_label_; }
    QWidget* full_text_row() const { return full_text_row_; }
    QPushButton* full_text_button() const { return full_text_button_; }
    ActivityVoicePlayerForm* voice_player() const { return voice_player_; }
    ActivityVideoWidget* video_widget() const { return video_widget_; }
    ActivityImageWidget* image_widget() const { return image_widget_; }
    ActivityVideoMeetingWidget* meeting_widget() const { return meeting_widget_; }
    ActivityVoiceReportWidget* report_widget() const { return report_widget_; }
    const QVector<ActivityDocumentDisplayForm*>& document_widgets() const { return document_widgets_; }
    ActivityControlForm* control_form() const { return control_form_; }
    // Null while the comment panel is closed.
    ActivityCommentForm* comment_form() const { return comment_form_; }
    // The notice detail panel hides it.
    QWidget* bottom_rule() const { return bottom_rule_; }

public slots:
    void OnDropDownButtonClicked();
    void OnDeleteActivityActionTriggered();
    void OnDeleteActivityRequestFinished();
    void OnCommentButtonClicked(bool is_checked);
    void UpdateActivityFormSize();
    void OnUpdateCommentCount(int count);
    void OnShowFullTextButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool HasUnsupportedType() const;
    QWidget* BuildHeader();
    void BuildTextBlock();
    // True when a media part was built.
    bool BuildMedia();
    void AddIndentedRow(QWidget* widget);
    void OpenCommentPanel();
    void CloseCommentPanel();
    int TextBlockHeight();
    int MediaHeight();

    QLabel* portrait_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* time_label_ = nullptr;
    QPushButton* drop_down_button_ = nullptr;
    ActivityTextLabel* text_label_ = nullptr;
    QWidget* full_text_row_ = nullptr;
    QPushButton* full_text_button_ = nullptr;
    ActivityVoicePlayerForm* voice_player_ = nullptr;
    ActivityVideoWidget* video_widget_ = nullptr;
    ActivityImageWidget* image_widget_ = nullptr;
    ActivityVideoMeetingWidget* meeting_widget_ = nullptr;
    ActivityVoiceReportWidget* report_widget_ = nullptr;
    QVector<ActivityDocumentDisplayForm*> document_widgets_;
    ActivityControlForm* control_form_ = nullptr;
    ActivityCommentForm* comment_form_ = nullptr;
    QHBoxLayout* comment_form_layout_ = nullptr;
    QWidget* bottom_rule_ = nullptr;
    QVBoxLayout* layout_ = nullptr;
    VLActivity activity_;
    int role_ = 0;
    bool is_own_activity_ = false;
    QString comment_draft_;
    QMap<int, QString> reply_drafts_;
};
