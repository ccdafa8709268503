/*
 * Lays out an event's JSON as a form that cannot be edited, entirely during construction.
 * BuildForm creates the labelled rows, fills them if an event exists and passes charged events on
 * to AddFeeRows for the price table. The constructor puts that form into a scroll area between a
 * title bar and a confirm button. Both buttons only raise CloseRequested, so hiding or deleting
 * the page is up to whoever listens. Afterwards just the copy button does any work, and it takes
 * the link from the label's tooltip.
 */
#include "GroupEventInfoPage.h"

#include "EventCard.h"
#include "GroupEventStyles.h"

#include "common/Logging.h"
#include "common/ServerSettings.h"
#include "model/GroupEventLink.h"
#include "model/VLGroupEvent.h"

#include <QClipboard>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

const QString kInfoFieldStyle = QStringLiteral(
    "* { border: 1px solid #cccccc; border-radius: 5px; padding:0px 8px 0px 8px; background-color:#f2f2f2;}");
// With the 34 pixels of the copy button this makes 282 of the 320 in the link box; the other 38
// leave room for the layout's spacing.
constexpr int kLinkTextWidth = 248;

QLabel* NewFormLabel(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFixedWidth(85);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

// Returns the same pointer with its concrete type, so a call can wrap a new expression and the
// caller can still use members such as setText.
template <typename Field>
Field* Disabled(Field* field, const QSize& size)
{
    field->setFixedSize(size);
    field->setStyleSheet(kInfoFieldStyle);
    field->setEnabled(false);
    return field;
}

// The key serves twice, as the JSON member to read and as the object name of the field. A time
// that is missing or cannot be parsed leaves the field blank.
QLineEdit* NewTimeLine(const QJsonObject& event, const char* key)
{
    auto* edit = Disabled(new QLineEdit(), QSize(320, 40));
    edit->setObjectName(QLatin1String(key));
    const QDateTime time = ParseGroupEventTime(event.value(QLatin1String(key)).toString());
    // Month, day and hour get no leading zero, and without an AM/PM mark the hour runs to 23: the
    // ninth day of month 3 at 14:05 ends in 3/9 14:05.
    if (time.isValid())
        edit->setText(time.toString(QStringLiteral("yyyy/M/d h:mm")));
    return edit;
}

QLabel* NewCell(const QString& text)
{
    auto* cell = new QLabel(text);
    // The cells show strings from the server; by default QLabel would render text that looks like
    // HTML as rich text.
    cell->setTextFormat(Qt::PlainText);
    cell->setAlignment(Qt::AlignCenter);
    return cell;
}

}  // namespace

GroupEventInfoPage::GroupEventInfoPage(bool created, const QJsonObject& event, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupEventInfoPage"));
    setStyleSheet(kEventTextStyle);
    QWidget* card = AddEventCard(this, QSize(500, 530));
    auto* card_layout = new QVBoxLayout(card);
    card_layout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // NewSmallTitleBar hands its button back through this pointer, which the connect at the end
    // needs.
    QPushButton* close_button = nullptr;
    QWidget* header = NewSmallTitleBar(QStringLiteral("圈活动"), "info_close_button_", &close_button);
    card_layout->addWidget(header);

    auto* scroll_area = new QScrollArea(card);
    scroll_area->setAlignment(Qt::AlignHCenter);
    // The height is fixed, so fee rows that need more than 380 pixels scroll instead of pushing
    // the confirm button down.
    scroll_area->setFixedHeight(380);
    scroll_area->setStyleSheet(kEventScrollBarStyle);
    scroll_area->setWidgetResizable(true);
    scroll_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_area->setWidget(BuildForm(created, event));
    MakeScrollAreaTransparent(scroll_area);
    card_layout->addWidget(scroll_area);

    auto* confirm_button = new QPushButton(QStringLiteral("确定"), card);
    confirm_button->setObjectName(QStringLiteral("info_confirm_button_"));
    confirm_button->setFixedSize(80, 40);
    confirm_button->setStyleSheet(kEventPrimaryButtonStyle);
    confirm_button->setCursor(Qt::PointingHandCursor);
    card_layout->addWidget(confirm_button, 0, Qt::AlignHCenter | Qt::AlignTop);

    connect(close_button, &QPushButton::clicked, this, &GroupEventInfoPage::CloseRequested);
    connect(confirm_button, &QPushButton::clicked, this, &GroupEventInfoPage::CloseRequested);
}

// The rows are added before the early return, so a page without an event shows the same labels
// with blank fields.
QWidget* GroupEventInfoPage::BuildForm(bool created, const QJsonObject& event)
{
    auto* form_widget = new QWidget();
    auto* form = new QFormLayout(form_widget);

    auto* name_edit = Disabled(new QLineEdit(), QSize(320, 40));
    name_edit->setObjectName(QStringLiteral("info_name_edit_"));
    auto* description_edit = Disabled(new QTextEdit(), QSize(320, 90));
    description_edit->setObjectName(QStringLiteral("info_description_edit_"));
    auto* link_box = new QWidget();
    link_box->setFixedSize(320, 40);
    auto* link_layout = new QHBoxLayout(link_box);
    link_layout->setContentsMargins(0, 0, 0, 0);
    link_label_ = new QLabel(link_box);
    link_label_->setObjectName(QStringLiteral("info_link_label_"));
    link_label_->setTextFormat(Qt::PlainText);
    auto* copy_button = new QPushButton(QStringLiteral("复制"), link_box);
    copy_button->setObjectName(QStringLiteral("info_copy_button_"));
    copy_button->setFixedSize(34, 22);
    copy_button->setCursor(Qt::PointingHandCursor);
    copy_button->setStyleSheet(
        QStringLiteral("color:#ffffff; font-size:12px; background-color:#738dba; border-radius:3px;"));
    // Stays hidden until a link is set, as there would be nothing to copy.
    copy_button->hide();
    link_layout->addWidget(link_label_, 1);
    link_layout->addWidget(copy_button, 0);
    // The label may show a shortened link, so the full one is read from the tooltip.
    connect(copy_button, &QPushButton::clicked, this,
            [this]() { QGuiApplication::clipboard()->setText(link_label_->toolTip()); });

    // Without an event an empty object is used, in which NewTimeLine finds no times.
    const QJsonObject shown = created ? event : QJsonObject();
    form->addRow(NewFormLabel(QStringLiteral("活动名：")), name_edit);
    form->addRow(NewFormLabel(QStringLiteral("活动简介：")), description_edit);
    form->addRow(NewFormLabel(QStringLiteral("注册链接：")), link_box);
    form->addRow(NewFormLabel(QStringLiteral("开始时间：")), NewTimeLine(shown, "begin_at"));
    form->addRow(NewFormLabel(QStringLiteral("结束时间：")), NewTimeLine(shown, "end_at"));
    if (!created)
        return form_widget;

    qCDebug(lcGroupEvent).noquote() << "group event basic info"
                                    << QJsonDocument(event).toJson(QJsonDocument::Compact);
    name_edit->setText(event.value(QLatin1String("name")).toString());
    description_edit->setPlainText(event.value(QLatin1String("description")).toString());
    const QString link = GroupEventRegistrationLink(ServerSettings::instance().ApiRoot(),
                                                    event.value(QLatin1String("name_abbr_en")).toString());
    // The tooltip has to hold the unshortened link, because the copy button depends on it.
    link_label_->setToolTip(link);
    link_label_->setText(link_label_->fontMetrics().elidedText(link, Qt::ElideRight, kLinkTextWidth));
    copy_button->show();
    if (event.value(QLatin1String("is_charged")).toBool())
        AddFeeRows(form, event);
    return form_widget;
}

// The early-bird flag governs the deadline row, the third heading and the third cell of each
// identity together, so the columns stay matched.
void GroupEventInfoPage::AddFeeRows(QFormLayout* form, const QJsonObject& event)
{
    const bool early_bird = event.value(QLatin1String("has_early_discount")).toBool();
    if (early_bird) {
        auto* deadline = Disabled(new QDateTimeEdit(), QSize(320, 40));
        deadline->setObjectName(QStringLiteral("info_discount_before_edit_"));
        deadline->setDisplayFormat(QStringLiteral("yyyy/M/d h:mm"));
        // setStyleSheet replaces the sheet that Disabled has set, so the common field style is
        // repeated in front of the addition.
        deadline->setStyleSheet(kInfoFieldStyle + kEventTimeEditStyle);
        deadline->setDateTime(ParseGroupEventTime(event.value(QLatin1String("discount_before")).toString()));
        form->addRow(NewFormLabel(QStringLiteral("早鸟票截止：")), deadline);
    }
    auto* table = new QWidget();
    table->setObjectName(QStringLiteral("info_fee_table_"));
    auto* grid = new QGridLayout(table);
    grid->addWidget(NewCell(QStringLiteral("注册身份")), 0, 0);
    grid->addWidget(NewCell(QStringLiteral("注册价格")), 0, 1);
    if (early_bird)
        grid->addWidget(NewCell(QStringLiteral("早鸟票价格")), 0, 2);
    // Row 0 holds the headings; two identities fill rows 1 and 2. A missing array is read as empty
    // and leaves just the headings.
    int row = 1;
    for (const QJsonValue& value : event.value(QLatin1String("register_identity")).toArray()) {
        const QJsonObject identity = value.toObject();
        grid->addWidget(NewCell(identity.value(QLatin1String("name")).toString()), row, 0);
        // toString gives text only for a JSON string, so prices have to arrive as strings; a JSON
        // number would leave the currency sign alone.
        grid->addWidget(NewCell(QStringLiteral("￥") + identity.value(QLatin1String("price")).toString()),
                        row, 1);
        if (early_bird) {
            grid->addWidget(
                NewCell(QStringLiteral("￥") + identity.value(QLatin1String("discount_price")).toString()),
                row, 2);
        }
        ++row;
    }
    // The empty label keeps the table in the field column, in line with the inputs above.
    form->addRow(new QLabel(), table);
}
