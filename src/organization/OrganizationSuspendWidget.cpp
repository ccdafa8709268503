/*
 * Arranges the pieces made by the base class into a compact header of two lines, with the name
 * above and the import button and search box below. It makes no network request: a refresh only
 * redraws the name and empties the search.
 */
#include "organization/OrganizationSuspendWidget.h"

#include "widgets/ElidedLabel.h"
#include "widgets/SearchBar.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

OrganizationSuspendWidget::OrganizationSuspendWidget(QWidget* parent) : OrgHeaderWidget(parent)
{
    setFixedHeight(118);
    setObjectName(QStringLiteral("OrganizationSuspendWidget"));
    setStyleSheet(QStringLiteral("#OrganizationSuspendWidget{background: #FFFFFF;}"));

    auto* name_row = new QWidget(this);
    name_row->setFixedHeight(35);
    auto* name_line = new QHBoxLayout(name_row);
    // These margins add to the outer ones, so the tag starts at 64 + 64 = 128, while the line
    // below starts at 64 + 48 = 112.
    name_line->setContentsMargins(64, 0, 64, 0);
    name_line->setSpacing(8);
    name_line->addWidget(tag_label_);
    name_line->addWidget(name_label_, 1);
    auto* edit_box = new QHBoxLayout;
    edit_box->setContentsMargins(0, 0, 0, 0);
    edit_box->setSpacing(0);
    edit_box->addWidget(edit_org_info_button_, 0, Qt::AlignLeft);
    edit_box->addStretch();
    name_line->addLayout(edit_box);

    auto* bottom_line = new QHBoxLayout;
    bottom_line->setContentsMargins(0, 0, 0, 0);
    bottom_line->setSpacing(0);
    bottom_line->addSpacing(48);
    bottom_line->addWidget(import_member_button_, 0, Qt::AlignCenter);
    bottom_line->addStretch();
    bottom_line->addWidget(search_bar_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(64, 16, 64, 16);
    layout->setSpacing(8);
    layout->addWidget(name_row);
    // Takes up the spare height, holding the two lines at the top and bottom edges.
    layout->addStretch();
    layout->addLayout(bottom_line);
}

void OrganizationSuspendWidget::RefreshOrganization()
{
    ShowName();
    search_bar_->line_edit()->clear();
}
