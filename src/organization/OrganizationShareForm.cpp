#include "organization/OrganizationShareForm.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "organization/OrgUrlNameField.h"

#include <QLabel>

OrganizationShareForm::OrganizationShareForm(QWidget* parent)
    : ShareCardForm(QStringLiteral("OrgShareForm"), kTextShareOrg, parent)
{
    connect(this, &ShareCardForm::CloseClicked, SignalForwarder::instance(),
            &SignalForwarder::HideOrgShareForm);
}

QString OrganizationShareForm::QrcodeFileName() const
{
    return organization_.name_abbr_en + QStringLiteral(".jpg");
}

void OrganizationShareForm::showEvent(QShowEvent* event)
{
    ShareCardForm::showEvent(event);
    qCDebug(lcOrganization) << "OrganizationShareForm::showEvent " << organization_.name_abbr_en << " "
                            << organization_.name;
    ShowLink(OrgUrlNameField::OrganizationLink(organization_.name_abbr_en));
    logo_label()->setPixmap(QPixmap(kImgLogo));
}
