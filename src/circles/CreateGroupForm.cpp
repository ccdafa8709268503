/*
 * Builds the form for creating a circle, sends the creation request and announces the new circle's
 * id. The constructor assembles the rows and then connects them; SetCreateMode chooses between an
 * organization's circle and a plain one. A click sends the fields, locks the rows and tags the
 * reply with a ticket from creation_, by which the finished handler tells the current creation
 * from one whose form was closed meanwhile. Circles of such abandoned requests gather in
 * left_behind_circles_ and are announced when this does not disturb a form being filled in.
 */
#include "circles/CreateGroupForm.h"

#include "common/Logging.h"
#include "common/SignalForwarder.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "common/constants/UiTexts.h"
#include "network/NetworkManager.h"
#include "network/ReplyRelease.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/StyledBackground.h"

#include <QHBoxLayout>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QTextCursor>
#include <QVBoxLayout>

#include <utility>

namespace {

// The name field's placeholder spells out the same 20, so the two must change together.
constexpr int kNameMaxLength = 20;

QHBoxLayout* PaddedRow(QWidget* row)
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(32, 0, 32, 0);
    layout->setSpacing(0);
    return layout;
}

}  // namespace

CreateGroupForm::CreateGroupForm(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CreateGroupForm"));
    // The selector names this object alone, so child widgets do not take over the background; it
    // matches through the object name set above.
    setStyleSheet(QStringLiteral("#CreateGroupForm{background:#F5F5F5;}"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addSpacing(40);
    layout->addWidget(BuildTitleRow());
    layout->addSpacing(8);
    layout->addWidget(BuildDivider());
    layout->addSpacing(68);
    // The name row must be built before the introduction row, which copies the style sheet of
    // name_label_.
    QWidget* name_row = BuildNameRow();
    QWidget* introduction_row = BuildIntroductionRow();
    QWidget* option_row = BuildOptionRow();
    // The create button is not in a locked row, so the request code enables and disables it
    // separately from input_lock_.
    for (QWidget* row : {name_row, introduction_row, option_row})
        input_lock_.Add(row);
    layout->addWidget(name_row);
    layout->addSpacing(24);
    layout->addWidget(introduction_row);
    layout->addSpacing(24);
    layout->addWidget(option_row);
    layout->addSpacing(48);
    layout->addWidget(BuildCreateButtonRow());
    layout->addStretch(1);

    // Connected after the rows are built, because create_button_ does not exist before and the
    // name handler uses it.
    connect(&name_edit_, &QLineEdit::textChanged, this, &CreateGroupForm::OnGroupNameTextChanged);
    connect(&description_edit_, &QTextEdit::textChanged, this, &CreateGroupForm::OnTextEditTextChanged);
    connect(create_button_, &QPushButton::clicked, this, &CreateGroupForm::OnCreateGroupPushButtonClicked);
}

CreateGroupForm::~CreateGroupForm() = default;

QWidget* CreateGroupForm::BuildTitleRow()
{
    auto* row = new QWidget;
    auto* mark = new QLabel;
    mark->setFixedSize(4, 16);
    mark->setStyleSheet(QStringLiteral("background:#216AE9"));
    title_label_ = new QLabel;
    title_label_->setObjectName(QStringLiteral("title_label_"));
    // Plain text, so an organization's name that looks like markup is shown as it is written.
    title_label_->setTextFormat(Qt::PlainText);
    title_label_->setFixedHeight(26);
    title_label_->setStyleSheet(UiFontStyle(";font-size: 20px;color: #333333;"));
    QHBoxLayout* layout = PaddedRow(row);
    // The free width is shared 1 to 10 between the two sides: of 110 spare pixels, 10 go to the
    // left and 100 to the right, which sets the title near the left edge.
    layout->addStretch(1);
    layout->addWidget(mark);
    layout->addSpacing(8);
    layout->addWidget(title_label_);
    layout->addStretch(10);
    return row;
}

QWidget* CreateGroupForm::BuildDivider()
{
    auto* row = new QWidget;
    auto* divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: #D8D8D8;"));
    PaddedRow(row)->addWidget(divider);
    return row;
}

QWidget* CreateGroupForm::BuildNameRow()
{
    auto* row = new QWidget;
    name_label_.setText(kTextGroupNameCaption);
    name_label_.setFixedSize(90, 64);
    name_label_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    name_label_.setStyleSheet(UiFontStyle(";font-size: 18px;color: #999999;"));

    name_edit_.setObjectName(QStringLiteral("name_edit_"));
    name_edit_.setMinimumWidth(320);
    name_edit_.setMaximumWidth(464);
    name_edit_.setFixedHeight(64);
    name_edit_.setMaxLength(kNameMaxLength);
    name_edit_.setPlaceholderText(QStringLiteral("不超过20个字"));
    name_edit_.setAlignment(Qt::AlignLeft);
    name_edit_.setAttribute(Qt::WA_MacShowFocusRect, false);
    name_edit_.setStyleSheet(
        QStringLiteral("QLineEdit{background: #FFFFFF;border: 1px solid #CCCCCC;border-radius: 8px;") +
        UiFontStyle(
            ";font-size: 16px;padding: 20px;color: #333333;}QLineEdit:focus{border: 1px solid #738DBA;}"));

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(&name_label_);
    layout->addSpacing(24);
    // The field takes two shares of the width against one for each margin, but stays between 320
    // and 464 pixels wide.
    layout->addWidget(&name_edit_, 2);
    layout->addStretch(1);
    return row;
}

// Lays out the introduction like the name row, so that both captions and both fields line up.
// Widths, spacings and stretches therefore have to be changed in both.
QWidget* CreateGroupForm::BuildIntroductionRow()
{
    auto* row = new QWidget;
    introduction_label_.setText(kTextGroupIntroCaption);
    introduction_label_.setFixedSize(90, 24);
    introduction_label_.setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    introduction_label_.setStyleSheet(name_label_.styleSheet());

    description_edit_.setObjectName(QStringLiteral("description_edit_"));
    description_edit_.setMinimumWidth(320);
    description_edit_.setMaximumWidth(464);
    description_edit_.setFixedHeight(88);
    description_edit_.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    description_edit_.setPlaceholderText(QStringLiteral("不超过100个字"));
    description_edit_.setAlignment(Qt::AlignLeft);
    // Pasted text comes in plain: an introduction has no formatting.
    description_edit_.setAcceptRichText(false);
    description_edit_.setStyleSheet(
        QStringLiteral("QTextEdit{background: #FFFFFF;border: 1px solid #CCCCCC;border-radius: 8px;") +
        UiFontStyle(
            ";font-size: 16px;padding: 20px;color: #333333;}QTextEdit:focus{border: 1px solid #738DBA;}"));

    auto* caption = new QVBoxLayout;
    caption->setContentsMargins(0, 0, 0, 0);
    caption->setSpacing(20);
    caption->addWidget(&introduction_label_);
    // The stretch keeps the caption at the top beside the first lines of the taller text field.
    caption->addStretch();
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addLayout(caption);
    layout->addSpacing(24);
    layout->addWidget(&description_edit_, 2);
    layout->addStretch(1);
    return row;
}

QWidget* CreateGroupForm::BuildOptionRow()
{
    auto* row = new QWidget;
    // The style gives the icon an "off" and an "on" image, so it follows the checked state without
    // code of its own.
    const QString style =
        QStringLiteral("QPushButton{border-radius: 8px;") +
        UiFontStyle(";font-size: 16px;color: #999999;background: #E5E5E5;qproperty-icon: url(") +
        kImgUnchecked + QStringLiteral(") off, url(") + kImgChecked +
        QStringLiteral(
            ") on;}QPushButton::checked{color: #216AE9;background: transparent;"
            "border: 1px solid #216AE9;}");
    const QList<QPair<QPushButton*, QString>> options = {{&public_button_, kTextPublicGroup},
                                                         {&join_review_button_, kTextJoinNeedsApproval}};
    // The buttons are put in no exclusive group: each can be checked on its own, and all four
    // combinations are valid input for the request.
    for (const auto& option : options) {
        QPushButton* button = option.first;
        button->setText(option.second);
        button->setCheckable(true);
        button->setChecked(false);
        button->setMinimumWidth(209);
        button->setMaximumWidth(281);
        button->setFixedHeight(64);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(style);
    }
    public_button_.setObjectName(QStringLiteral("public_button_"));
    join_review_button_.setObjectName(QStringLiteral("join_review_button_"));

    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(3);
    layout->addWidget(&public_button_, 4);
    layout->addSpacing(16);
    layout->addWidget(&join_review_button_, 4);
    layout->addStretch(3);
    return row;
}

QWidget* CreateGroupForm::BuildCreateButtonRow()
{
    auto* row = new QWidget;
    create_button_ = new QPushButton(kTextCreateGroup);
    create_button_->setObjectName(QStringLiteral("create_button_"));
    // Starts disabled because the name is empty; OnGroupNameTextChanged enables it with the first
    // character.
    create_button_->setEnabled(false);
    create_button_->setMinimumWidth(434);
    create_button_->setMaximumWidth(578);
    create_button_->setFixedHeight(72);
    // A click on the button leaves the keyboard focus where it was.
    create_button_->setFocusPolicy(Qt::NoFocus);
    create_button_->setCursor(Qt::PointingHandCursor);
    create_button_->setStyleSheet(kPrimaryButtonStyle);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    layout->addWidget(create_button_, 3);
    layout->addStretch(1);
    return row;
}

// Decides which request a click sends. For a plain circle organization_ keeps its former value,
// which does no harm because the click handler reads it just when is_org_group_ is set.
void CreateGroupForm::SetCreateMode(bool is_org_group, const VLOrganization& organization)
{
    is_org_group_ = is_org_group;
    if (is_org_group) {
        organization_ = organization;
        title_label_->setText(QStringLiteral("创建机构圈-") + organization.name);
    } else {
        title_label_->setText(QStringLiteral("创建非机构圈"));
    }
}

void CreateGroupForm::OnGroupNameTextChanged(QString text)
{
    // Not trimmed: a name of spaces is a name.
    create_button_->setEnabled(!text.isEmpty());
}

// Cuts the introduction back to description_max_length_ by removing the excess in front of the
// cursor, so that text further on survives an insertion in the middle. If the limit is 100 and the
// text has 103 characters with the cursor at 50, the excess is 3, the cut begins at 47, and
// characters 47 to 49 go.
void CreateGroupForm::OnTextEditTextChanged()
{
    const QString text = description_edit_.toPlainText();
    if (text.size() <= description_max_length_) {
        return;
    }
    // What was just typed or pasted before the cursor goes again.
    QTextCursor cursor = description_edit_.textCursor();
    const int excess = text.size() - description_max_length_;
    // With the cursor nearer to the start than the excess is long, the cut begins at 0 and also
    // takes characters after the cursor.
    const int cut = qMax(0, cursor.position() - excess);
    QString shortened = text;
    shortened.remove(cut, excess);
    // This emits textChanged and so enters the method again; the text then has exactly the
    // permitted length, and the inner call returns at the check above.
    description_edit_.setPlainText(shortened);
    cursor = description_edit_.textCursor();
    // setPlainText has put the cursor at the start, so it is moved back to where the text was cut.
    cursor.setPosition(qMin(cut, int(shortened.size())));
    description_edit_.setTextCursor(cursor);
}

// Reads the fields once and sends them. The button goes off before the request, so a second click
// cannot create the circle twice; without a reply it comes back on and the rows were not locked
// yet.
void CreateGroupForm::OnCreateGroupPushButtonClicked()
{
    const QString name = name_edit_.text();
    const QString description = description_edit_.toPlainText();
    const bool visible = public_button_.isChecked();
    const quint8 join_mode = join_review_button_.isChecked() ? 1 : 0;
    create_button_->setEnabled(false);
    NetworkManager* network = NetworkManager::instance();
    QNetworkReply* reply =
        is_org_group_ ? network->CreateOrgGroup(organization_.id, name, description, visible, join_mode)
                      : network->CreateGroup(name, description, visible, join_mode, 2);
    if (!reply) {
        create_button_->setEnabled(true);
        return;
    }
    // The ticket travels with the reply, and OnCreateGroupRequestFinished compares it with
    // creation_ to see whether the form still waits for this answer.
    SetRequestTicket(reply, creation_.Issue());
    connect(reply, &QNetworkReply::finished, this, &CreateGroupForm::OnCreateGroupRequestFinished);
    input_lock_.SetLocked(true);
}

// Handles a reply in one of two ways. An outdated one must not touch the fields, the lock or the
// button, which may belong to a new creation; a current one unlocks the form and, on success,
// empties it and announces the circle.
void CreateGroupForm::OnCreateGroupRequestFinished()
{
    const ReplyRelease reply = TakeReply(sender());
    if (!reply) {
        return;
    }
    if (!creation_.Answers(RequestTicketOf(reply.get()))) {
        // The form was closed meanwhile and may be filled in again: its
        // fields are the new creation's. The circle exists all the same.
        if (reply->error() != QNetworkReply::NoError) {
            MessageBoxForm::PostToast(QStringLiteral("创建圈失败，请检查网络后重试！"));
            return;
        }
        left_behind_circles_.append(
            QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("id")).toInt(0));
        // While the form is open again the circle stays in the list, until the next creation
        // succeeds or the form is closed; with the form hidden it is announced at once.
        if (!isVisible())
            AnnounceLeftBehindCircles();
        return;
    }
    // Unlocked before the error check, so the user can correct and resend after a failure.
    input_lock_.SetLocked(false);
    if (reply->error() != QNetworkReply::NoError) {
        // The typed fields are kept after a failure, and the button follows the same rule as in
        // OnGroupNameTextChanged.
        create_button_->setEnabled(!name_edit_.text().isEmpty());
        MessageBoxForm::ShowToast(QStringLiteral("创建圈失败，请检查网络后重试！"));
        return;
    }
    ClearFields();
    const int group_id =
        QJsonDocument::fromJson(reply->readAll()).object().value(QLatin1String("id")).toInt(0);
    // The lists open the circle announced last: this one.
    AnnounceLeftBehindCircles();
    emit CreateGroupSuccess(group_id);
    emit SignalForwarder::instance()->HideCreateGroupForm();
}

// Clearing a filled name also runs OnGroupNameTextChanged, which disables the create button; no
// separate call is needed for that.
void CreateGroupForm::ClearFields()
{
    name_edit_.clear();
    description_edit_.clear();
    public_button_.setChecked(false);
    join_review_button_.setChecked(false);
}

void CreateGroupForm::AnnounceLeftBehindCircles()
{
    // The list is emptied before the first signal, so a slot that leads back here finds nothing to
    // announce twice and cannot change the list being walked.
    const QVector<int> circles = std::exchange(left_behind_circles_, {});
    for (int group_id : circles)
        emit CreateGroupSuccess(group_id);
}

// Abandons a creation still under way and leaves an empty form for the next opening. The request
// itself is not cancelled: its reply, when it comes, takes the outdated path of
// OnCreateGroupRequestFinished.
void CreateGroupForm::closeEvent(QCloseEvent* event)
{
    creation_.Forget();
    // Needed here because the outdated path returns before it would unlock the rows.
    input_lock_.SetLocked(false);
    ClearFields();
    qCDebug(lcCircles)
        << "CreateGroupForm::closeEvent  SignalForwarder::instance().AfterHideCreateGroupForm()";
    emit SignalForwarder::instance()->AfterHideCreateGroupForm();
    QWidget::closeEvent(event);
    // Announced last, after the signal that the form was hidden and the base class's handling of
    // the event.
    AnnounceLeftBehindCircles();
}

// A plain QWidget subclass does not draw its style sheet's background by itself, so the grey set
// in the constructor depends on this.
void CreateGroupForm::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
