#pragma once

#include "model/VLOrgMember.h"
#include "widgets/list/ListFormItemWidget.h"

class ElidedLabel;
class QLabel;
class QPushButton;

// A row of the organisation page's member list: phone, name, role and, where
// the viewer may act on the member, a menu button; or the column titles
// "手机", "姓名" and "权限". Rows alternate white and grey by their number.
class MemberManagementItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    MemberManagementItemWidget(const VLOrgMember& member, int row_number, int viewer_type,
                               QWidget* parent = nullptr);
    // The column titles (title_flag 1).
    explicit MemberManagementItemWidget(int title_flag, QWidget* parent = nullptr);

    // After the server changed the member's type.
    void SetType(int type);
    const VLOrgMember& member() const { return member_; }
    QPushButton* menu_button() const { return show_menu_button_; }

    bool IsSelected() const override { return false; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

signals:
    void ShowMemberMenu();

public slots:
    void OnShowMenuButtonClicked();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildRow(const QString& phone, const QString& name, const QString& role, const QString& label_style);
    QString RowStyle() const;
    void UpdateMenuButton();

    QLabel* phone_label_ = nullptr;
    ElidedLabel* name_label_ = nullptr;
    QLabel* role_label_ = nullptr;
    QWidget* menu_widget_ = nullptr;
    QPushButton* show_menu_button_ = nullptr;
    VLOrgMember member_;
    int title_flag_ = 0;
    int row_number_ = 0;
    int phone_min_width_ = 140;
    int role_width_ = 110;
    int viewer_type_ = 3;
};
