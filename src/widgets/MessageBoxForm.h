#pragma once

#include "common/AliveGuard.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QQueue>
#include <QRect>
#include <QString>

#include <functional>

class QLabel;
class QPushButton;
class QWidget;

// The client's only message box: a frameless modal dialog in the middle of
// the current window. Type 0 asks ("确定"/"取消", exec() returns 1 when
// confirmed), type 1 is a toast that closes itself after 2000 ms, type 2
// acknowledges with "好的" and shows the detail line its creator fills.
// Texts are shown as plain text.
//
// The dialog is as large as its box (or its toast) and opaque: what shows
// through the shadow, the rounded corners and the toast's half-dark strip is
// a picture of the window beneath, taken as the box shows. So it looks the
// same with or without a compositing window manager, and the window around
// it stays live.
class MessageBoxForm : public QDialog {
    Q_OBJECT

public:
    // What a box showed, recorded at every exec().
    struct Shown {
        int type = 0;
        QString text;
        QString detail;
        QRect geometry;             // where it lay (centred on the window), in global coordinates
        QWidget* window = nullptr;  // the window it covered, null when none
    };

    MessageBoxForm(const QString& text, int type, QWidget* parent = nullptr);

    // The question and the toast, as every form shows them; both run exec(),
    // so the test seam answers and records them.
    //
    //     if (!MessageBoxForm::Ask(QStringLiteral("是否退出登录？")))
    //         return;
    //     MessageBoxForm::ShowToast(QStringLiteral("注册失败，请重新尝试"));
    //
    // A question (type 0): true when the user confirmed.
    static bool Ask(const QString& text);
    // A question about objects the caller goes on to use: true only when the
    // user confirmed and each of them outlived the question, in whose event
    // loop replies, deferred deletes and timers ran.
    //
    //     if (!MessageBoxForm::Ask(QStringLiteral("删除视频？"), {this, video}))
    //         return;
    static bool Ask(const QString& text, const AliveGuard& acted_on);
    // A toast (type 1), closed by itself after 2000 ms. It runs an event loop
    // too: a slot uses nothing of its own after it unless guarded.
    static void ShowToast(const QString& text);
    // The same toast once control is back in the event loop, for a slot that
    // reports an outcome and must not run an event loop inside itself (its
    // object may be deleted meanwhile). Toasts posted while one is up follow
    // it one at a time, each shown once.
    static void PostToast(const QString& text);

    int exec() override;

    int type() const { return type_; }
    QLabel* text_label() const { return text_label_; }
    QLabel* detail_label() const { return detail_label_; }

    // Test seam: the next exec() shows the box for real and, once its event
    // loop runs, calls `while_open` inside that loop (where a test delivers a
    // reply, a deletion or a timer while the question is open) and then
    // answers `answer`. Answers queue up in order; without one, exec() waits
    // for the user (a toast for its 2000 ms).
    using WhileOpen = std::function<void()>;
    static void SetNextAnswer(int answer, WhileOpen while_open = {});
    static QList<Shown> ShownBoxes();
    // Forgets the answers, the records and the toasts posted but not shown.
    static void ResetSeam();

public slots:
    void OnPushButtonClicked();

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildBox();
    void BuildToast();
    // The size of the box, its place in the middle of the current window.
    void PlaceOverCurrentWindow();
    // What lies beneath the dialog where it shows: the window's picture, or
    // the screen's where there is no window.
    void TakeBackdrop();

    QWidget* shadow_widget_ = nullptr;
    QWidget* border_widget_ = nullptr;
    QLabel* text_label_ = nullptr;
    QLabel* detail_label_ = nullptr;
    QLabel* button_widget_ = nullptr;
    QPushButton* first_button_ = nullptr;
    QPushButton* second_button_ = nullptr;
    int type_ = 0;
    QString text_;
    QWidget* window_ = nullptr;
    QPixmap backdrop_;
};
