#pragma once

#include "organization/OrgHeaderWidget.h"

// The compact header that fades in over the top of the organisation page
// once the header card has scrolled out of view: the tag and name with the
// edit button, "导入成员" and the member search box.
class OrganizationSuspendWidget : public OrgHeaderWidget {
    Q_OBJECT

public:
    explicit OrganizationSuspendWidget(QWidget* parent = nullptr);

    void RefreshOrganization() override;
};
