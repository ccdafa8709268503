#pragma once

#include <QObject>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// Looks, small builders and texts shared by the cards of the login window.
namespace login_ui {

// "font-family: <UI font>;font-size: <size>px;color: <colour>;"
QString TextStyle(int size, const QString& colour);
// A flat button that reads like a link.
QString LinkStyle(int size);
// White field with a grey border, used by every line edit of the window.
QString FieldStyle();
// The field style scoped to QLineEdit, so child labels keep their own looks.
QString CodeFieldStyle();
// Outlined blue button that asks for a verification code.
QString CodeButtonStyle();
// The plain word beside a link in the registration's switch rows.
QString PlainWordStyle();

// A label of fixed size with the text in the given style; plain text only.
QLabel* MakeLabel(QWidget* parent, const QString& text, const QString& style, const QSize& size = QSize());
// A label showing a picture scaled to its fixed size.
QLabel* MakeImage(QWidget* parent, const QString& path, const QSize& size);
// A line edit of fixed size with the window's text margins and no focus frame.
QLineEdit* MakeLineEdit(QWidget* parent, const QString& object_name, const QString& placeholder,
                        int max_length, const QString& style, const QSize& size);
// A push button of fixed size with the pointing-hand cursor.
QPushButton* MakeButton(QWidget* parent, const QString& object_name, const QString& text,
                        const QString& style, const QSize& size = QSize());

// True when the identifier ends in eleven digits, the rule by which the
// password reset tells a phone number from an e-mail address.
bool IsPhoneNumber(const QString& identifier);

}  // namespace login_ui
