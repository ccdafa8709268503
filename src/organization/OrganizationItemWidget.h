#pragma once

#include "model/VLOrganization.h"
#include "widgets/list/ListFormItemWidget.h"

class QLabel;

// A row of "我的机构": the organisation's icon and name, and the tag "主机构"
// on the current organisation's row. Single selection that stays once made.
class OrganizationItemWidget : public ListFormItemWidget {
    Q_OBJECT

public:
    OrganizationItemWidget(const VLOrganization& organization, bool main, QWidget* parent = nullptr);

    bool IsSelected() const override;
    void SetSelected(bool selected) override;
    bool IsDeselectable() override { return false; }
    bool IsMultiSelectable() override { return false; }

    const VLOrganization& organization() const { return organization_; }
    bool IsMain() const { return main_; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* portrait_label_ = nullptr;
    QLabel* name_label_ = nullptr;
    QLabel* tag_label_ = nullptr;
    bool selected_ = false;
    VLOrganization organization_;
    bool main_ = false;
};
