/*
 * Follows the text of a line edit and turns it into one of four states. Each check first wipes the
 * previous result, then settles the text locally if it can, and asks the server only for a valid
 * name that is neither empty nor the own name. The answer arrives later and counts only if it
 * belongs to the latest request and the edit still holds the same text. Every outcome goes through
 * SetState, whose signal tells listeners to read the state again.
 */
#include "organization/OrgUrlNameField.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "organization/OrgFormLooks.h"
#include "widgets/MessageBoxForm.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QUrlQuery>

namespace {

bool IsValidUrlName(const QString& text)
{
    // The anchors make the pattern cover the whole text, and the star lets an empty text pass:
    // "my_org1" matches, "my-org" does not.
    static const QRegularExpression pattern(QStringLiteral("\\A[a-zA-Z0-9_]*\\z"));
    return pattern.match(text).hasMatch();
}

}  // namespace

OrgUrlNameField::OrgUrlNameField(QLineEdit* edit, QLabel* preview_label, QLabel* error_label, QObject* parent)
    : QObject(parent), edit_(edit), preview_label_(preview_label), error_label_(error_label)
{
}

QString OrgUrlNameField::OrganizationLink(const QString& url_name)
{
    // The API root has to end with a slash, since none is added: the name "abc" appends
    // "org/abc/".
    return ServerSettings::instance().ApiRoot() + QStringLiteral("org/") + url_name + QStringLiteral("/");
}

void OrgUrlNameField::Clear()
{
    preview_label_->clear();
    error_label_->clear();
    edit_->setStyleSheet(org_form::LineEditStyle(false));
    pending_check_ = nullptr;
    SetState(State::Accepted);
}

void OrgUrlNameField::Check(const QString& text)
{
    if (text.isEmpty()) {
        preview_label_->clear();
    } else {
        // The text is shown before it is validated and the label receives markup, so both outside
        // parts are escaped.
        preview_label_->setText(ServerSettings::instance().ApiRoot().toHtmlEscaped() +
                                QStringLiteral("org/<font style='color:#22003E; font-weight:bold;'>") +
                                text.toHtmlEscaped() + QStringLiteral("</font>/"));
    }
    error_label_->clear();
    edit_->setStyleSheet(org_form::LineEditStyle(false));
    // Dropped ahead of the early returns below, so that a late answer for the previous text cannot
    // overwrite their state.
    pending_check_ = nullptr;

    if (!IsValidUrlName(text)) {
        ShowError(QStringLiteral("字母、数字或下划线"));
        SetState(State::Invalid);
        return;
    }
    if (text.isEmpty() || text == own_name_) {
        SetState(State::Accepted);
        return;
    }
    QNetworkReply* reply = NetworkManager::instance()->CheckOrgNameAbbrEnUsed(text);
    // With no reply there is no finished signal to wait for; Checking would never end.
    if (!reply) {
        SetState(State::Taken);
        return;
    }
    pending_check_ = reply;
    connect(reply, &QNetworkReply::finished, this, &OrgUrlNameField::OnCheckOrgNameAbbrEnUsedRequestFinished);
    SetState(State::Checking);
}

void OrgUrlNameField::OnCheckOrgNameAbbrEnUsedRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    // The name asked about is read back from the request's own URL, so no copy of it has to be
    // kept beside the reply.
    const QString checked =
        QUrlQuery(reply->request().url()).queryItemValue(QStringLiteral("name_abbr_en"), QUrl::FullyDecoded);
    // Only the answer for what the edit holds now counts.
    if (reply.get() != pending_check_ || checked != edit_->text()) {
        return;
    }
    pending_check_ = nullptr;
    // A failed check counts as taken.
    const bool failed = reply->error() != QNetworkReply::NoError;
    // On a network error the body is not parsed, because the first operand already decides.
    if (failed || QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("used")).toBool()) {
        qCDebug(lcOrganization) << "text: " << checked << ", cur: " << own_name_;
        ShowError(QStringLiteral("该URL已被使用"));
        SetState(State::Taken);
    } else {
        SetState(State::Accepted);
    }
    // Last: the toast runs a loop in which the form may go.
    if (failed) {
        MessageBoxForm::ShowToast(QStringLiteral("请检查网络状况"));
    }
}

void OrgUrlNameField::ShowError(const QString& text)
{
    error_label_->setText(text);
    edit_->setStyleSheet(org_form::LineEditStyle(true));
}

void OrgUrlNameField::SetState(State state)
{
    // Stored before the signal, which goes out even when the state is unchanged.
    state_ = state;
    emit StateChanged();
}
