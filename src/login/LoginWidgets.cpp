#include "LoginWidgets.h"

#include "common/constants/AppConstants.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>

namespace login_ui {

namespace {

// A style sheet's colour also colours the placeholder, so a hint would read
// like typed text. Each time a sheet has been applied to a field (its polish,
// or a later change of its sheet) the hint gets its lighter colour back.
class PlaceholderTint : public QObject {
public:
    static PlaceholderTint* instance()
    {
        static PlaceholderTint tint;
        return &tint;
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Polish || event->type() == QEvent::StyleChange) {
            auto* edit = static_cast<QLineEdit*>(watched);
            const QColor hint(0xA8, 0xA8, 0xA8);
            if (edit->palette().color(QPalette::PlaceholderText) != hint) {
                QPalette palette = edit->palette();
                palette.setColor(QPalette::PlaceholderText, hint);
                edit->setPalette(palette);
            }
        }
        return false;
    }
};

}  // namespace

QString TextStyle(int size, const QString& colour)
{
    return QStringLiteral("font-family: ") + kUiFontFamily + QStringLiteral(";font-size: ") +
           QString::number(size) + QStringLiteral("px;color: ") + colour + QStringLiteral(";");
}

QString LinkStyle(int size)
{
    return QStringLiteral("border:0px;") + TextStyle(size, QStringLiteral("#526C98"));
}

QString FieldStyle()
{
    return QStringLiteral("background: #FFFFFF;border: 1px solid #CCCCCC;border-radius: 8px;") +
           TextStyle(18, QStringLiteral("#333333"));
}

QString CodeFieldStyle()
{
    return QStringLiteral("QLineEdit{") + FieldStyle() + QStringLiteral("}");
}

QString CodeButtonStyle()
{
    return QStringLiteral("QPushButton{background: #FFFFFF;border-radius: 8px;border: 1px solid #216AE9;") +
           TextStyle(18, QStringLiteral("#216AE9")) +
           QStringLiteral("}QPushButton::disabled{border: 1px solid #CCCCCC;color: #A8A8A8;}");
}

QString PlainWordStyle()
{
    return QStringLiteral("border:0px;") + TextStyle(14, QStringLiteral("#333333")) +
           QStringLiteral("text-align: center;");
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& style, const QSize& size)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setStyleSheet(style);
    if (size.isValid()) {
        label->setFixedSize(size);
    }
    return label;
}

QLabel* MakeImage(QWidget* parent, const QString& path, const QSize& size)
{
    auto* label = new QLabel(parent);
    label->setFixedSize(size);
    label->setScaledContents(true);
    label->setPixmap(QPixmap(path));
    return label;
}

QLineEdit* MakeLineEdit(QWidget* parent, const QString& object_name, const QString& placeholder,
                        int max_length, const QString& style, const QSize& size)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(object_name);
    edit->setPlaceholderText(placeholder);
    edit->setMaxLength(max_length);
    edit->setStyleSheet(style);
    edit->setFixedSize(size);
    edit->setTextMargins(16, 16, 16, 16);
    edit->installEventFilter(PlaceholderTint::instance());
    return edit;
}

QPushButton* MakeButton(QWidget* parent, const QString& object_name, const QString& text,
                        const QString& style, const QSize& size)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(object_name);
    button->setStyleSheet(style);
    button->setCursor(Qt::PointingHandCursor);
    if (size.isValid()) {
        button->setFixedSize(size);
    }
    return button;
}

bool IsPhoneNumber(const QString& identifier)
{
    static const QRegularExpression phone(QStringLiteral("[0-9]{11}$"));
    return phone.match(identifier).hasMatch();
}

}  // namespace login_ui
