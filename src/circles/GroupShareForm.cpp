/*
 * Fills a share card with the invitation link and portrait of one circle. SetFavoGroupDetail only
 * stores the circle; the link and the picture are made in showEvent, so the detail has to be set
 * before the card is shown.
 */
#include "circles/GroupShareForm.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "common/SignalForwarder.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/UiTexts.h"
#include "model/circles/GroupShareLink.h"
#include "session/CurrentUserInfo.h"
#include "widgets/image/ImageLoader.h"

#include <QLabel>

GroupShareForm::GroupShareForm(QWidget* parent)
    // Its looks: the object name, then the copy and the download button under
    // the pointer.
    : ShareCardForm({QStringLiteral("GroupShareForm"), QStringLiteral("background:#1556C7;"),
                     QStringLiteral("border: 1px solid #526C98;")},
                    kTextShareGroup, parent)
{
    connect(this, &ShareCardForm::CloseClicked, SignalForwarder::instance(),
            &SignalForwarder::HideGroupShareForm);
}

GroupShareForm::~GroupShareForm() = default;

void GroupShareForm::SetFavoGroupDetail(const VLFavoGroupDetail& detail)
{
    favo_group_detail_ = detail;
}

QString GroupShareForm::QrcodeFileName() const
{
    // The namespace is needed: without it the name would find this method itself instead of the
    // free function.
    return group_share::QrcodeFileName(favo_group_detail_.name);
}

void GroupShareForm::showEvent(QShowEvent* event)
{
    ShareCardForm::showEvent(event);
    qCDebug(lcCircles).noquote() << "GroupShareForm::showEvent" << favo_group_detail_.organization.name
                                 << favo_group_detail_.name;
    ShowLink(group_share::ShareLink(ServerSettings::instance().ApiRoot(), favo_group_detail_.id,
                                    GetCurrentUserInfo().id));
    // The logo comes first on every showing. It replaces the portrait of the circle shown before
    // and stays when this circle has none.
    logo_label()->setPixmap(QPixmap(kImgLogo));
    if (!favo_group_detail_.portrait_qc.isEmpty()) {
        ImageLoader::instance()->LoadRoundedImage(logo_label(), favo_group_detail_.portrait_qc, 8,
                                                  logo_label()->size());
    }
}
