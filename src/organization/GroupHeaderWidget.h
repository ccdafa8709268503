#pragma once

#include "model/VLOrganization.h"
#include "widgets/list/ListFormItemWidget.h"

class QHBoxLayout;
class QPushButton;

// The header row of a section of the circle lists: the organisation's name,
// which opens the organisation page, and a button that starts creating a
// circle in that section. The section of circles outside every organisation
// has a header without the name. A header never shows a selection of its own.
class GroupHeaderWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    explicit GroupHeaderWidget(QWidget* parent = nullptr);

    // With is_org_group the name button shows the organisation's name and is
    // enabled; without it the button is hidden.
    void SetOrganization(bool is_org_group, const VLOrganization& organization);

    bool IsSelected() const override { return true; }
    void SetSelected(bool) override {}
    bool IsDeselectable() override { return true; }
    bool IsMultiSelectable() override { return false; }

    bool IsOrgGroup() const { return is_org_group_; }
    const VLOrganization& Organization() const { return organization_; }

signals:
    void ShowOrganizationViewForm(VLOrganization organization);
    void CreateGroupClicked(bool is_org_group, VLOrganization organization);

public slots:
    void OnOrganizationNameButtonClicked();
    void OnCreateGroupButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* organization_name_button_ = nullptr;
    QPushButton* create_group_button_ = nullptr;
    QHBoxLayout* layout_ = nullptr;
    bool is_org_group_ = false;
    VLOrganization organization_;
};
