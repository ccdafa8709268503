/*
 * Builds a page without a parent, left to the caller to place; adding the form to its layout makes
 * the form its child.
 */
#include "widgets/VeiledPage.h"

#include <QVBoxLayout>
#include <QWidget>

QWidget* NewVeiledPage(const QString& object_name, QWidget* form)
{
    auto* page = new QWidget;
    page->setObjectName(object_name);
    page->setStyleSheet(QStringLiteral("#") + object_name +
                        QStringLiteral("{background-color:rgba(0, 0, 0, 0.50);}"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(form, 0, Qt::AlignCenter);
    return page;
}
