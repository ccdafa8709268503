/*
 * Supplies the shared card with an organisation's link, file name and logo; since the link is
 * built in showEvent, SetOrganization has to be called before the form is shown.
 */
#include "organization/OrganizationShareForm.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "organization/OrgUrlNameField.h"

#include <QLabel>

OrganizationShareForm::OrganizationShareForm(QWidget* parent)
    // Its looks: the object name, then the copy and the download button under
    // the pointer.
    : ShareCardForm({QStringLiteral("OrgShareForm"), QStringLiteral("background:#526C98;"),
                     QStringLiteral("border: 1px solid #526C98;color: #526C98;")},
                    kTextShareOrg, parent)
{
    // Closing is only requested here; hiding is left to whoever listens to the forwarder.
    connect(this, &ShareCardForm::CloseClicked, SignalForwarder::instance(),
            &SignalForwarder::HideOrgShareForm);
}

QString OrganizationShareForm::QrcodeFileName() const
{
    // The URL name "abc" gives "abc.jpg".
    return organization_.name_abbr_en + QStringLiteral(".jpg");
}

void OrganizationShareForm::showEvent(QShowEvent* event)
{
    ShareCardForm::showEvent(event);
    qCDebug(lcOrganization) << "OrganizationShareForm::showEvent " << organization_.name_abbr_en << " "
                            << organization_.name;
    // Built by the same function that other code can use for organisation links, so their format
    // is defined once.
    ShowLink(OrgUrlNameField::OrganizationLink(organization_.name_abbr_en));
    logo_label()->setPixmap(QPixmap(kImgLogo));
}
