#pragma once

#include "model/VLFavoGroupDetail.h"
#include "organization/OrgHeaderWidget.h"

class ElidedLabel;

// The header card, the first row of the organisation page: the logo, the
// tag and name with the edit button, the owner of the organisation's main
// circle with the creation date, "导入成员" and "分享机构", the member and
// circle counts, the introduction, and the title "机构成员" with the member
// search box over a divider.
class OrganizationInfoItemWidget : public OrgHeaderWidget {
    Q_OBJECT

public:
    explicit OrganizationInfoItemWidget(const VLOrganization& organization, QWidget* parent = nullptr);

    // Draws the organisation's own texts at once and asks for its main
    // circle, whose owner the card shows when the answer comes.
    void RefreshOrganization() override;

public slots:
    void OnShareOrgButtonClicked();
    void OnGetGroupDetailInfoRequestFinishied();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepLogoSquare();

    QLabel* logo_label_ = nullptr;
    QLabel* owner_portrait_label_ = nullptr;
    ElidedLabel* owner_name_label_ = nullptr;
    QLabel* create_date_label_ = nullptr;
    QPushButton* share_org_button_ = nullptr;
    QLabel* member_count_label_ = nullptr;
    QLabel* group_count_label_ = nullptr;
    QLabel* name_abbr_label_ = nullptr;
    QLabel* member_title_label_ = nullptr;
    VLFavoGroupDetail group_detail_;
};
