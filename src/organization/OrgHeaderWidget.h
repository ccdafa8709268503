#pragma once

#include "model/VLOrganization.h"
#include "widgets/list/ListFormItemWidget.h"

class ElidedLabel;
class QLabel;
class QPushButton;
class SearchBar;

// What both headers of the organisation page show the same way: the tag
// "机构" with the organisation's name, the edit button (shown by the page to
// a super administrator only), the button "导入成员" and the member search
// box. Subclasses lay the pieces out. A click on a header selects nothing.
class OrgHeaderWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit OrgHeaderWidget(QWidget* parent = nullptr);

    void SetOrganization(const VLOrganization& organization) { organization_ = organization; }
    const VLOrganization& organization() const { return organization_; }
    // Redraws the header from its organisation.
    virtual void RefreshOrganization() = 0;

    QPushButton* edit_button() const { return edit_org_info_button_; }
    SearchBar* search_bar() const { return search_bar_; }

    bool IsSelected() const override { return false; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

signals:
    void CheckOrgInfo();
    void ImportMember();

public slots:
    void OnEditOrgInfoButtonClicked();
    void OnImportMemberButtonClicked();

protected:
    // The name label at most as wide as the name, which it cuts when narrower.
    void ShowName();
    void paintEvent(QPaintEvent* event) override;

    QLabel* tag_label_ = nullptr;
    ElidedLabel* name_label_ = nullptr;
    QPushButton* edit_org_info_button_ = nullptr;
    QPushButton* import_member_button_ = nullptr;
    SearchBar* search_bar_ = nullptr;
    VLOrganization organization_;
};
