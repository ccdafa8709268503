/*
 * Makes the captions, edits and compound rows of the organisation forms, all with the same UI
 * font. The small builders each return one styled widget; FillIconBox and NewUrlRow combine them
 * into a laid-out block and hand the widgets the form works with back through pointer arguments.
 * Everything is created under the given parent or box, so Qt's parent ownership deletes it. No
 * signals are connected here.
 */
#include "organization/OrgFormLooks.h"

#include "common/constants/AppConstants.h"
#include "common/constants/UiTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace org_form {

// `rest` begins with a semicolon at each call here, because the font family is added without one;
// without it the next property would run into the family name.
QString FontSheet(const QString& rest)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + rest;
}

QString LineEditStyle(bool error)
{
    const QString colour = error ? QStringLiteral("#D0021B") : QStringLiteral("#CCCCCC");
    // In error both colours are the same red, so the frame does not change when the edit gains
    // focus. Otherwise it goes from grey to blue.
    const QString focus = error ? QStringLiteral("#D0021B") : QStringLiteral("#738DBA");
    return QStringLiteral("QLineEdit{background: #FFFFFF;border: 1px solid ") + colour +
           QStringLiteral(";border-radius: 8px;font-family: ") + kUiFontFamily +
           QStringLiteral(
               ";font-size: 16px;padding: 20px;color: #333333;}QLineEdit:focus{border: 1px solid ") +
           focus + QStringLiteral(";}");
}

QLabel* NewCaptionLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFixedSize(90, 64);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setStyleSheet(FontSheet(QStringLiteral(";font-size: 18px;color: #999999;")));
    return label;
}

QLineEdit* NewLineEdit(int max_length, const QString& placeholder, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // QLineEdit also cuts text set from code to this length, not just typed text.
    edit->setMaxLength(max_length);
    edit->setPlaceholderText(placeholder);
    edit->setAlignment(Qt::AlignLeft);
    edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit->setStyleSheet(LineEditStyle(false));
    return edit;
}

namespace {

QLabel* NewUrlPreviewLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("url_preview_label_"));
    label->setFixedSize(340, 20);
    // Rich text: the URL name in the link is bold. The name is escaped.
    label->setTextFormat(Qt::RichText);
    label->setStyleSheet(FontSheet(QStringLiteral(";font-size: 14px;color: #999999;")));
    return label;
}

QLabel* NewUrlErrorLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("url_error_label_"));
    label->setFixedSize(130, 20);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(FontSheet(QStringLiteral(";font-size: 14px;color: #D0021B;")));
    return label;
}

QPushButton* NewUploadIconButton(QWidget* parent)
{
    auto* button = new QPushButton(kTextUploadIcon, parent);
    button->setObjectName(QStringLiteral("upload_icon_button_"));
    button->setFixedSize(95, 37);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(FontSheet(
        QStringLiteral(";font-size: 16px;color: #526C98;border: 1px solid #A8B7D1;border-radius: 4px;"
                       "background:transparent;")));
    return button;
}

QLabel* NewUploadHintLabel(QWidget* parent)
{
    auto* label = new QLabel(QStringLiteral("建议尺寸400x400，文件大小1M以内"), parent);
    label->setStyleSheet(FontSheet(QStringLiteral(";font-size: 12px;color: #999999;")));
    return label;
}

}  // namespace

// `box` must not have a layout yet, since one is installed on it here. Both pointer arguments are
// written without a test and must not be null.
QHBoxLayout* FillIconBox(QWidget* box, QLabel** icon_label, QPushButton** upload_button)
{
    auto* icon = new QLabel(box);
    icon->setObjectName(QStringLiteral("icon_label_"));
    icon->setFixedSize(96, 96);
    // Stretches a picture of any size to the 96 by 96 square, without keeping its proportions.
    icon->setScaledContents(true);
    QPushButton* upload = NewUploadIconButton(box);
    auto* upload_column = new QVBoxLayout;
    upload_column->setContentsMargins(0, 0, 0, 0);
    upload_column->setSpacing(0);
    // The stretch takes the spare height, so the button and the advice sit at the bottom of the
    // column.
    upload_column->addStretch();
    upload_column->addSpacing(32);
    upload_column->addWidget(upload);
    upload_column->addSpacing(12);
    upload_column->addWidget(NewUploadHintLabel(box), 0, Qt::AlignLeft);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(icon);
    layout->addSpacing(16);
    layout->addLayout(upload_column);
    *icon_label = icon;
    *upload_button = upload;
    return layout;
}

// Builds the edit's line and the label line separately and stacks them. The three pointer
// arguments are written without a test and must not be null.
QWidget* NewUrlRow(int indent, QLineEdit** edit, QLabel** preview_label, QLabel** error_label,
                   QWidget* parent)
{
    auto* row = new QWidget(parent);
    // The edit's 64 pixels and the labels' 20 add up to 84, which leaves 26 of the 110 as spare
    // height.
    row->setFixedHeight(110);
    QLineEdit* url = NewLineEdit(16, QStringLiteral("可选填，请使用字母、数字或下划线，不超过16个字符"), row);
    url->setObjectName(QStringLiteral("name_abbr_en_line_edit_"));
    url->setFixedSize(464, 64);
    QLabel* preview = NewUrlPreviewLabel(row);
    QLabel* error = NewUrlErrorLabel(row);
    auto* edit_line = new QHBoxLayout;
    edit_line->setSpacing(0);
    // Stretches on both sides centre the 90 + 24 + 464 = 578 pixels of caption, gap and edit.
    edit_line->addStretch();
    edit_line->addWidget(NewCaptionLabel(kTextOrgUrlCaption, row));
    edit_line->addSpacing(24);
    edit_line->addWidget(url);
    edit_line->addStretch();
    auto* label_line = new QHBoxLayout;
    label_line->setSpacing(0);
    // This line is not centred, so `indent` has to fit the row's width for the preview to start
    // under the edit. In a row 786 pixels wide, the edit starts at 104 + 90 + 24 = 218.
    label_line->addSpacing(indent);
    label_line->addWidget(preview);
    label_line->addWidget(error);
    // Keeps the two labels together at the left, so 340 + 130 pixels follow the indent.
    label_line->addStretch();
    auto* layout = new QVBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addLayout(edit_line);
    layout->addLayout(label_line);
    *edit = url;
    *preview_label = preview;
    *error_label = error;
    return row;
}

}  // namespace org_form
