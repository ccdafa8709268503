/*
 * Drives the message box in its three types: 0 is a question with two buttons, 1 a toast without
 * buttons, 2 an acknowledgement with one button and a detail line. Some tests show the box for
 * real and click it; others queue an answer with SetNextAnswer, let exec() return it and read what
 * ShownBoxes recorded. The queue, the record and the windows registered with WidgetAccessHelper
 * are shared between boxes and tests, so init and cleanup reset the seam, and a test must end with
 * no window registered.
 */
#include "MessageBoxFormTest.h"

#include "WidgetHelpers.h"
#include "common/AliveGuard.h"
#include "widgets/MessageBoxForm.h"
#include "widgets/WidgetAccessHelper.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

using namespace vltest;

namespace {

// A stand-in for the window the box lies over: a white page with a caption.
std::unique_ptr<QWidget> MakeWindow(const QRect& geometry, const QString& caption)
{
    // The window has no parent, so the returned pointer is its sole owner; the layout and the
    // label are its children and go with it.
    auto window = std::make_unique<QWidget>();
    window->setWindowFlags(Qt::FramelessWindowHint);
    window->setStyleSheet(QStringLiteral("background: #F5F5F5;"));
    auto* layout = new QVBoxLayout(window.get());
    auto* top = new QLabel(caption, window.get());
    top->setFixedHeight(88);
    top->setStyleSheet(
        QStringLiteral("background: #FFFFFF;font-size: 24px;color: #216AE9;padding-left: 24px;"));
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(top);
    layout->addStretch();
    window->setGeometry(geometry);
    return window;
}

}  // namespace

void MessageBoxFormTest::init()
{
    // Drops answers and records left from before, since several tests compare the exact number of
    // boxes shown.
    MessageBoxForm::ResetSeam();
}

void MessageBoxFormTest::cleanup()
{
    MessageBoxForm::ResetSeam();
    // A window still registered here would become the one that the next test's boxes lie over.
    QVERIFY(!WidgetAccessHelper::instance()->GetMainForm());
    QVERIFY(!WidgetAccessHelper::instance()->GetLoginForm());
}

void MessageBoxFormTest::ContentByType_data()
{
    // "detail" tells whether the detail line is visible, and "box" whether the framed box is drawn
    // rather than the bare strip of a toast.
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("buttons");
    QTest::addColumn<bool>("detail");
    QTest::addColumn<bool>("box");
    QTest::newRow("question") << 0 << QStringList{"确定", "取消"} << false << true;
    QTest::newRow("toast") << 1 << QStringList{} << false << false;
    QTest::newRow("acknowledge") << 2 << QStringList{"好的"} << true << true;
}

void MessageBoxFormTest::ContentByType()
{
    QFETCH(int, type);
    QFETCH(QStringList, buttons);
    QFETCH(bool, detail);
    QFETCH(bool, box);

    MessageBoxForm form(QStringLiteral("是否退出程序？"), type);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QVERIFY(form.windowFlags() & Qt::FramelessWindowHint);
    // Opaque: without a compositor a translucent window shows black.
    QVERIFY(!form.testAttribute(Qt::WA_TranslucentBackground));
    // isVisible() is true only when the parents are shown too, so the texts are collected after
    // the window is exposed. The order of the names gives the order in the expected list.
    QStringList shown;
    for (const char* name : {"first_button_", "second_button_"}) {
        QPushButton* button = Button(&form, name);
        if (button->isVisible()) {
            shown << button->text();
            QCOMPARE(button->size(), QSize(144, 56));
            // Without a focus policy a button takes no focus from Tab or a click.
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
        }
    }
    QCOMPARE(shown, buttons);
    QCOMPARE(form.detail_label()->isVisible(), detail);
    QWidget* shadow = form.findChild<QWidget*>(QStringLiteral("shadow_widget_"));
    QCOMPARE(shadow->isVisible(), box);
    if (box) {
        QCOMPARE(shadow->size(), QSize(664, 416));
        QWidget* border = form.findChild<QWidget*>(QStringLiteral("border_widget"));
        // The frame is centred across the shadow, 92 + 480 + 92 = 664, but not down it: 66 pixels
        // lie above and 416 - 66 - 245 = 105 below, which leaves more room for the shadow under
        // the box.
        QCOMPARE(border->geometry(), QRect(92, 66, 480, 245));
    } else {
        QCOMPARE(form.text_label()->height(), 72);
        QCOMPARE(form.text_label()->contentsMargins(), QMargins(48, 0, 48, 0));
    }
    QCOMPARE(form.text_label()->text(), QStringLiteral("是否退出程序？"));
}

void MessageBoxFormTest::ButtonsAnswer_data()
{
    // Escape answers 0 for both types, so on an acknowledgement it differs from pressing the only
    // button, which answers 1.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("confirm") << 0 << "first_button_" << 1;
    QTest::newRow("cancel") << 0 << "second_button_" << 0;
    QTest::newRow("escape on question") << 0 << "escape" << 0;
    QTest::newRow("acknowledge") << 2 << "first_button_" << 1;
    QTest::newRow("escape on acknowledge") << 2 << "escape" << 0;
}

void MessageBoxFormTest::ButtonsAnswer()
{
    QFETCH(int, type);
    QFETCH(QString, action);
    QFETCH(int, result);

    MessageBoxForm form(QStringLiteral("确认删除该成员？"), type);
    // open() returns at once with the box modal, which lets the test send input; exec() would
    // block here until the box closed.
    form.open();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    if (action == QLatin1String("escape")) {
        QTest::keyClick(&form, Qt::Key_Escape);
    } else {
        // The temporary from toLatin1() lives until the end of the whole statement, so the name
        // stays valid during the lookup.
        QTest::mouseClick(Button(&form, action.toLatin1().constData()), Qt::LeftButton);
    }
    QTRY_VERIFY(!form.isVisible());
    // The result stays readable after the box has hidden itself.
    QCOMPARE(form.result(), result);
}

void MessageBoxFormTest::ToastClosesItselfAfterTwoSeconds()
{
    MessageBoxForm toast(QStringLiteral("登录成功"), 1);
    QElapsedTimer clock;
    clock.start();
    // No answer is queued, so exec() runs until the toast closes by itself. The clock starts
    // before it, and the bound is 1990 rather than 2000 because a timer may fire slightly early.
    QCOMPARE(toast.exec(), 1);
    QVERIFY2(clock.elapsed() >= 1990, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(!toast.isVisible());

    // A longer text widens the strip; margins and height stay.
    MessageBoxForm longer(QStringLiteral("\"课程资料.pdf\"下载失败，请检查网络后重试！"), 1);
    MessageBoxForm shorter(QStringLiteral("成功"), 1);
    // Neither toast is shown; the size hints alone tell how wide each strip would be.
    QVERIFY(longer.text_label()->sizeHint().width() > shorter.text_label()->sizeHint().width() + 200);
    QCOMPARE(longer.text_label()->height(), 72);
}

void MessageBoxFormTest::LaysItselfOverCurrentWindow_data()
{
    QTest::addColumn<bool>("main");
    QTest::addColumn<bool>("login");
    // The rows cover each combination of the two windows; with both registered the main window
    // must win.
    QTest::newRow("main window") << true << false;
    QTest::newRow("login window only") << false << true;
    QTest::newRow("main window before login window") << true << true;
    QTest::newRow("no window") << false << false;
}

void MessageBoxFormTest::LaysItselfOverCurrentWindow()
{
    QFETCH(bool, main);
    QFETCH(bool, login);

    // Owned here so that a failing QVERIFY, which returns from the function, still destroys the
    // windows and leaves none registered for cleanup to find.
    std::unique_ptr<QWidget> main_window;
    std::unique_ptr<QWidget> login_window;
    if (main) {
        main_window = MakeWindow(QRect(40, 30, 1280, 800), QStringLiteral("main"));
        main_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(main_window.get()));
        WidgetAccessHelper::instance()->SetMainForm(main_window.get());
    }
    if (login) {
        login_window = MakeWindow(QRect(200, 100, 900, 600), QStringLiteral("login"));
        login_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(login_window.get()));
        WidgetAccessHelper::instance()->SetLoginForm(login_window.get());
    }
    // The same precedence as the box must follow: main window, then login window, then none.
    QWidget* expected = main ? main_window.get() : login ? login_window.get() : nullptr;

    for (int type : {0, 1, 2}) {
        // An answer serves one exec(), so each turn of the loop queues its own.
        MessageBoxForm::SetNextAnswer(1);
        MessageBoxForm form(QStringLiteral("是否退出登录？"), type);
        QCOMPARE(form.exec(), 1);
        const MessageBoxForm::Shown shown = MessageBoxForm::ShownBoxes().last();
        QCOMPARE(shown.window, expected);
        // As large as its box (or its toast), in the middle of the window.
        QCOMPARE(shown.geometry.size(), type == 1 ? form.text_label()->sizeHint() : QSize(664, 416));
        if (expected) {
            const QPoint offset = shown.geometry.center() - expected->frameGeometry().center();
            // Centres are whole pixels, so each axis may be off by one. For the main window at
            // (40, 30), 1280 x 800, the centre is (679, 429); a 664 x 416 box at (348, 222) has
            // the same centre, while a toast of odd width can miss it by a pixel.
            QVERIFY(offset.manhattanLength() <= 2);
        }

        // Shown for real, the box's content sits in the middle of the window.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        if (expected) {
            // Polled, because the window system may apply the position some time after the window
            // is exposed.
            QTRY_COMPARE(form.frameGeometry(), shown.geometry);
            // A toast has no visible frame, so its label is measured; for the other types it is
            // the shadow widget that holds the box.
            QWidget* content = type == 1 ? static_cast<QWidget*>(form.text_label())
                                         : form.findChild<QWidget*>(QStringLiteral("shadow_widget_"));
            // Both centres are mapped to the screen, as the two widgets belong to different
            // windows.
            const QPoint centre = content->mapToGlobal(content->rect().center());
            const QPoint window_centre = expected->mapToGlobal(expected->rect().center());
            QVERIFY((centre - window_centre).manhattanLength() <= 2);
        }
        form.hide();
    }
    main_window.reset();
    login_window.reset();
    // The helper forgot both windows with their destruction.
    QVERIFY(!WidgetAccessHelper::instance()->GetMainForm());
    // The answer is 0 this time, unlike the 1 used in the loop, so a leftover answer would show.
    MessageBoxForm::SetNextAnswer(0);
    MessageBoxForm after(QStringLiteral("x"), 0);
    QCOMPARE(after.exec(), 0);
    QCOMPARE(MessageBoxForm::ShownBoxes().last().window, nullptr);
}

void MessageBoxFormTest::SeamAnswersAndRecords()
{
    // Answers are used in the order they were queued and by the order of exec(), so `first` gets 0
    // and `second` gets 1.
    MessageBoxForm::SetNextAnswer(0);
    MessageBoxForm::SetNextAnswer(1);
    MessageBoxForm first(QStringLiteral("是否退出程序？"), 0);
    MessageBoxForm second(QStringLiteral("文件已保存"), 2);
    // Set after construction, and still expected in the record below.
    second.detail_label()->setText(QStringLiteral("保存在“文档”文件夹"));
    QCOMPARE(first.exec(), 0);
    QCOMPARE(second.exec(), 1);

    const QList<MessageBoxForm::Shown> shown = MessageBoxForm::ShownBoxes();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0).type, 0);
    QCOMPARE(shown.at(0).text, QStringLiteral("是否退出程序？"));
    QCOMPARE(shown.at(1).type, 2);
    QCOMPARE(shown.at(1).detail, QStringLiteral("保存在“文档”文件夹"));
    QVERIFY(!first.isVisible());

    // A caller may change the text before exec(); the record has what was shown.
    MessageBoxForm::SetNextAnswer(1);
    MessageBoxForm changed(QStringLiteral("old"), 0);
    changed.text_label()->setText(QStringLiteral("new"));
    changed.exec();
    QCOMPARE(MessageBoxForm::ShownBoxes().last().text, QStringLiteral("new"));
}

void MessageBoxFormTest::QuestionAndToastHelpers()
{
    // Ask turns the answer into a bool: 1 is true and 0 is false.
    MessageBoxForm::SetNextAnswer(1);
    QVERIFY(MessageBoxForm::Ask(QStringLiteral("是否退出登录？")));
    MessageBoxForm::SetNextAnswer(0);
    QVERIFY(!MessageBoxForm::Ask(QStringLiteral("是否重新注册？")));
    // ShowToast gives no result to compare, so the record is the evidence that a box of type 1 was
    // shown with this text.
    MessageBoxForm::SetNextAnswer(1);
    MessageBoxForm::ShowToast(QStringLiteral("注册失败，请重新尝试"));

    const QList<MessageBoxForm::Shown> shown = MessageBoxForm::ShownBoxes();
    // The helpers keep no box for the test to inspect; the three records appear in the order of
    // the calls.
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown.at(0).type, 0);
    QCOMPARE(shown.at(0).text, QStringLiteral("是否退出登录？"));
    QCOMPARE(shown.at(1).type, 0);
    QCOMPARE(shown.at(2).type, 1);
    QCOMPARE(shown.at(2).text, QStringLiteral("注册失败，请重新尝试"));
}

void MessageBoxFormTest::SeamAnswersFromInsideTheOpenBox_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("answer");
    // A question is tried with both answers, the other types with 1 alone.
    QTest::newRow("question confirmed") << 0 << 1;
    QTest::newRow("question cancelled") << 0 << 0;
    QTest::newRow("toast") << 1 << 1;
    QTest::newRow("acknowledgement") << 2 << 1;
}

void MessageBoxFormTest::SeamAnswersFromInsideTheOpenBox()
{
    QFETCH(int, type);
    QFETCH(int, answer);

    // A timer due before the answer fires while the box is open, as a reply
    // would; the hook sees the box shown and modal.
    bool timer_fired = false;
    // Queued before the box opens, so it can fire only when an event loop runs, here the one
    // inside exec().
    QTimer::singleShot(0, [&timer_fired] { timer_fired = true; });
    bool seen_open = false;
    bool fired_before_answer = false;
    MessageBoxForm form(QStringLiteral("删除视频？"), type);
    // The hook captures locals by reference, which holds because it runs within exec() below,
    // while they are still alive.
    MessageBoxForm::SetNextAnswer(answer, [&] {
        seen_open = form.isVisible() && QApplication::activeModalWidget() == &form;
        // On failure this macro returns from the lambda only, not from the test.
        // fired_before_answer then stays false, and the check after exec() fails the test.
        QTRY_VERIFY(timer_fired);
        fired_before_answer = timer_fired;
    });
    QCOMPARE(form.exec(), answer);
    QVERIFY(seen_open);
    QVERIFY(fired_before_answer);
    QVERIFY(!form.isVisible());
}

void MessageBoxFormTest::GuardedQuestionNeedsWhatItActsOn_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted_while_open");
    QTest::addColumn<bool>("confirmed");
    // A confirmed answer counts only while everything the question acts on still exists: 1 with
    // the row alive gives true, 1 with the row deleted gives false, and 0 gives false either way.
    QTest::newRow("confirmed, still there") << 1 << false << true;
    QTest::newRow("confirmed, deleted meanwhile") << 1 << true << false;
    QTest::newRow("cancelled") << 0 << false << false;
}

void MessageBoxFormTest::GuardedQuestionNeedsWhatItActsOn()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted_while_open);
    QFETCH(bool, confirmed);

    QObject form;
    // The row is a child of the form. Deleting it in the hook removes it from the form's children,
    // so the form does not delete it again.
    auto* row = new QObject(&form);
    MessageBoxForm::SetNextAnswer(answer, [row, deleted_while_open] {
        if (deleted_while_open)
            delete row;
    });
    QCOMPARE(MessageBoxForm::Ask(QStringLiteral("确认移除该成员？"), {&form, row}), confirmed);
    // The box was shown once in each case; the deletion affects the result, not whether the
    // question was asked.
    QCOMPARE(MessageBoxForm::ShownBoxes().size(), 1);

    // A null pointer stands for something already gone.
    QObject* none = nullptr;
    // The queued answer is 1, so a false result can come only from the null pointer and not from a
    // cancelled question.
    MessageBoxForm::SetNextAnswer(1);
    QVERIFY(!MessageBoxForm::Ask(QStringLiteral("删除视频？"), {&form, none}));
    QVERIFY(!AliveGuard{none});
    QVERIFY(AliveGuard{&form});
}

void MessageBoxFormTest::ShowsTextAsPlainText()
{
    const QString text = QStringLiteral("<img src=\"x\"><b>张三</b>");
    MessageBoxForm form(text, 2);
    form.detail_label()->setText(QStringLiteral("<a href=\"https://evil.test\">link</a>"));
    // A QLabel left at its default format would detect the markup and render it, so the format
    // must be set explicitly on both labels.
    QCOMPARE(form.text_label()->textFormat(), Qt::PlainText);
    QCOMPARE(form.detail_label()->textFormat(), Qt::PlainText);
    MessageBoxForm toast(text, 1);
    QCOMPARE(toast.text_label()->textFormat(), Qt::PlainText);
    // Plain text is measured as the literal characters, markup included.
    QFontMetrics metrics(toast.text_label()->font());
    // Rendered as markup, the text would lay out without its tags and could measure narrower than
    // the literal string.
    QVERIFY(toast.text_label()->sizeHint().width() >= metrics.horizontalAdvance(text));
}

void MessageBoxFormTest::LongTextShowsWhole_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("detail");
    // An empty detail marks the row in which only the main text is measured.
    QTest::newRow("question") << 0 << QString();
    QTest::newRow("acknowledge")
        << 2 << QStringLiteral("成功导入 1200 人，失败 35 人，失败的成员请检查手机号或邮箱是否填写正确");
}

// A text that wraps only at the label's width (it would fit on one line of
// the box) takes the lines it needs, centred in the box.
void MessageBoxFormTest::LongTextShowsWhole()
{
    QFETCH(int, type);
    QFETCH(QString, detail);
    MessageBoxForm form(QStringLiteral("确定将\"王芳\"从\"青禾教育研究院\"中删除？"), type);
    // Set before show(), so the first layout already has to make room for it.
    form.detail_label()->setText(detail);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* border = form.findChild<QWidget*>(QStringLiteral("border_widget"));
    QList<QLabel*> labels{form.text_label()};
    if (!detail.isEmpty()) {
        labels << form.detail_label();
    }
    for (QLabel* label : labels) {
        const QFontMetrics metrics(label->font());
        // Checks the test's own premise: if the font made the text fit on one line, the height
        // checks below would prove nothing.
        QVERIFY2(metrics.horizontalAdvance(label->text()) > label->width(), "the text must wrap");
        QCOMPARE(label->width(), 400);
        // Polled, since the layout may settle after the window is exposed. The label must be as
        // tall as its wrapped text needs at 400 pixels, or lines would be cut off.
        QTRY_VERIFY2(label->height() >= label->heightForWidth(400), qPrintable(label->text()));
        QVERIFY(label->height() >= 2 * metrics.lineSpacing());
        // The label's geometry is relative to its parent, while rect() starts at zero, so the
        // comparison relies on the label being laid out in the frame's coordinates.
        QCOMPARE(label->geometry().center().x(), border->rect().center().x());
    }
    // The buttons stay below the texts, inside the box.
    const QWidget* buttons = Button(&form, "first_button_")->parentWidget();
    // Compared with the last label, the detail line where there is one, as that is the text
    // nearest the buttons.
    QVERIFY(labels.last()->geometry().bottom() < buttons->geometry().top());
    QVERIFY(buttons->geometry().bottom() < border->height());
}
