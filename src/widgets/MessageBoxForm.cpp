#include "widgets/MessageBoxForm.h"

#include "common/AliveGuard.h"
#include "common/constants/ResourcePaths.h"
#include "common/constants/StyleSheets.h"
#include "widgets/Backdrop.h"
#include "widgets/StyledBackground.h"
#include "widgets/WidgetAccessHelper.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr int kToastMs = 2000;
// Kept small: only the latest boxes matter to a test.
constexpr int kMaxShownRecords = 256;

// A wrapping label centred in a row of its own. Aligned in the box's column
// instead, it would be measured at the column's width, and a text that
// wraps only at the label's own width would get one line's height.
QHBoxLayout* CentredRow(QLabel* label)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(label);
    row->addStretch();
    return row;
}

struct SeamAnswer {
    int answer = 0;
    MessageBoxForm::WhileOpen while_open;
};

struct Seam {
    QQueue<SeamAnswer> answers;
    QList<MessageBoxForm::Shown> shown;
};

Seam& GetSeam()
{
    static Seam seam;
    return seam;
}

// The toasts posted and not shown yet.
struct PostedToasts {
    QQueue<QString> texts;
    bool running = false;  // the loop that shows them is scheduled or showing one
};

PostedToasts& GetPostedToasts()
{
    static PostedToasts toasts;
    return toasts;
}

// The smallest number of logical pixels that is a whole number of device
// pixels at this scale factor (1 at 1 or 2, 2 at 1.5, 4 at 1.25).
int WholePixelStep(qreal ratio)
{
    for (int step = 1; step <= 8; ++step) {
        if (std::abs(step * ratio - std::round(step * ratio)) < 0.001) {
            return step;
        }
    }
    return 1;
}

QString FontTerm()
{
    return QStringLiteral("font-family: ") + kUiFontFamily;
}

}  // namespace

MessageBoxForm::MessageBoxForm(const QString& text, int type, QWidget* parent)
    : QDialog(parent), type_(type), text_(text)
{
    shadow_widget_ = new QWidget(this);
    shadow_widget_->setObjectName(QStringLiteral("shadow_widget_"));
    border_widget_ = new QWidget(shadow_widget_);
    border_widget_->setObjectName(QStringLiteral("border_widget"));
    text_label_ = new QLabel(this);
    text_label_->setObjectName(QStringLiteral("text_label_"));
    text_label_->setTextFormat(Qt::PlainText);
    detail_label_ = new QLabel(this);
    detail_label_->setObjectName(QStringLiteral("detail_label_"));
    detail_label_->setTextFormat(Qt::PlainText);
    button_widget_ = new QLabel(this);
    button_widget_->setObjectName(QStringLiteral("button_widget_"));
    first_button_ = new QPushButton(this);
    first_button_->setObjectName(QStringLiteral("first_button_"));
    second_button_ = new QPushButton(this);
    second_button_->setObjectName(QStringLiteral("second_button_"));

    // No translucent window: without a compositor it would show black.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    if (type_ == 1) {
        BuildToast();
        shadow_widget_->hide();
        detail_label_->hide();
        button_widget_->hide();
        first_button_->hide();
        second_button_->hide();
        layout->addWidget(text_label_, 0, Qt::AlignCenter);
    } else {
        BuildBox();
        layout->addWidget(shadow_widget_, 0, Qt::AlignCenter);
    }
    WidgetAccessHelper* helper = WidgetAccessHelper::instance();
    window_ = helper->GetMainForm();
    if (!window_) {
        window_ = helper->GetLoginForm();
    }
    PlaceOverCurrentWindow();
}

bool MessageBoxForm::Ask(const QString& text)
{
    MessageBoxForm box(text, 0);
    return box.exec() == 1;
}

bool MessageBoxForm::Ask(const QString& text, const AliveGuard& acted_on)
{
    return Ask(text) && acted_on.Alive();
}

void MessageBoxForm::ShowToast(const QString& text)
{
    MessageBoxForm toast(text, 1);
    toast.exec();
}

void MessageBoxForm::PostToast(const QString& text)
{
    PostedToasts& toasts = GetPostedToasts();
    toasts.texts.enqueue(text);
    if (toasts.running)
        return;
    toasts.running = true;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        PostedToasts& posted = GetPostedToasts();
        while (!posted.texts.isEmpty())
            ShowToast(posted.texts.dequeue());
        posted.running = false;
    });
}

void MessageBoxForm::BuildBox()
{
    shadow_widget_->setFixedSize(664, 416);
    shadow_widget_->setStyleSheet(QStringLiteral("#shadow_widget_{border-image:url(") + kImgMessageBoxShadow +
                                  QStringLiteral(");border-radius: 8px;background: #00000000;}"));
    border_widget_->setFixedSize(480, 245);
    border_widget_->move(92, 66);
    border_widget_->setStyleSheet(QStringLiteral("#border_widget{border-radius: 8px;background: #ffffff;}"));

    text_label_->setFixedWidth(400);
    text_label_->setWordWrap(true);
    text_label_->setAlignment(Qt::AlignCenter);
    text_label_->setStyleSheet(FontTerm() + QStringLiteral(";font-size: 22px;color: #333333;"));
    text_label_->setText(text_);

    if (type_ == 2) {
        detail_label_->setFixedWidth(400);
        detail_label_->setWordWrap(true);
        detail_label_->setAlignment(Qt::AlignCenter);
        detail_label_->setStyleSheet(FontTerm() + QStringLiteral(";font-size: 18px;color: #526C98;"));
    } else {
        detail_label_->hide();
    }

    button_widget_->setFixedSize(480, 56);
    for (QPushButton* button : {first_button_, second_button_}) {
        button->setFixedSize(144, 56);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QPushButton::clicked, this, &MessageBoxForm::OnPushButtonClicked);
    }
    first_button_->setText(type_ == 2 ? QStringLiteral("好的") : QStringLiteral("确定"));
    first_button_->setStyleSheet(kPrimaryButtonStyle);
    auto* button_layout = new QHBoxLayout(button_widget_);
    button_layout->setSpacing(0);
    button_layout->setContentsMargins(0, 0, 0, 0);
    button_layout->addStretch();
    button_layout->addWidget(first_button_, 0, Qt::AlignCenter);
    if (type_ == 0) {
        second_button_->setText(QStringLiteral("取消"));
        second_button_->setStyleSheet(kSecondaryButtonStyle);
        button_layout->addSpacing(32);
        button_layout->addWidget(second_button_, 0, Qt::AlignCenter);
    } else {
        second_button_->hide();
    }
    button_layout->addStretch();

    auto* border_layout = new QVBoxLayout(border_widget_);
    border_layout->setSpacing(0);
    border_layout->setContentsMargins(0, 0, 0, 0);
    border_layout->addStretch();
    border_layout->addLayout(CentredRow(text_label_));
    if (type_ == 2) {
        border_layout->addLayout(CentredRow(detail_label_));
    }
    border_layout->addStretch();
    border_layout->addWidget(button_widget_, 0, Qt::AlignCenter);
    border_layout->addStretch();
}

void MessageBoxForm::BuildToast()
{
    text_label_->setFixedHeight(72);
    text_label_->setAlignment(Qt::AlignCenter);
    text_label_->setContentsMargins(48, 0, 48, 0);
    text_label_->setStyleSheet(FontTerm() +
                               QStringLiteral(";font-weight: bold;font-size: 16px;color: "
                                              "#FFFFFF;border-radius:8px;background-color:rgba(0,0,0,128);"));
    text_label_->setText(text_);
    QTimer::singleShot(kToastMs, Qt::PreciseTimer, this, &QDialog::accept);
}

void MessageBoxForm::PlaceOverCurrentWindow()
{
    // A creator may have changed the text since: the toast's width follows it.
    setFixedSize(layout()->sizeHint());
    if (!window_) {
        return;  // Qt's default place
    }
    // The middle of the window's frame, moved by less than a step so that the
    // box lies whole device pixels away from the window's origin: then the
    // window's picture beneath lines up with the window at any scale factor.
    const QRect frame = window_->frameGeometry();
    const QPoint origin = window_->mapToGlobal(QPoint(0, 0));
    QPoint offset(frame.x() + (frame.width() - width()) / 2, frame.y() + (frame.height() - height()) / 2);
    offset -= origin;
    const int step = WholePixelStep(window_->devicePixelRatioF());
    offset -= QPoint(offset.x() % step, offset.y() % step);
    move(origin + offset);
}

void MessageBoxForm::TakeBackdrop()
{
    backdrop_ = GrabBeneath(QRect(pos(), size()), window_, screen());
}

void MessageBoxForm::showEvent(QShowEvent* event)
{
    PlaceOverCurrentWindow();
    QDialog::showEvent(event);  // places a box that has no window
    TakeBackdrop();
}

int MessageBoxForm::exec()
{
    PlaceOverCurrentWindow();
    Seam& seam = GetSeam();
    Shown shown;
    shown.type = type_;
    shown.text = text_label_->text();
    shown.detail = type_ == 2 ? detail_label_->text() : QString();
    shown.geometry = QRect(pos(), size());
    shown.window = window_;
    seam.shown.append(shown);
    while (seam.shown.size() > kMaxShownRecords) {
        seam.shown.removeFirst();
    }

    if (!seam.answers.isEmpty()) {
        // Answered from inside the box's own loop, as a user would.
        const SeamAnswer next = seam.answers.dequeue();
        QTimer::singleShot(0, this, [this, next] {
            if (next.while_open)
                next.while_open();
            done(next.answer);
        });
    }
    return QDialog::exec();
}

void MessageBoxForm::OnPushButtonClicked()
{
    if (sender() == first_button_) {
        accept();
    } else {
        reject();
    }
    hide();
}

void MessageBoxForm::paintEvent(QPaintEvent*)
{
    if (!backdrop_.isNull()) {
        QPainter painter(this);
        painter.drawPixmap(0, 0, backdrop_);
    }
    PaintStyledBackground(this);
}

void MessageBoxForm::SetNextAnswer(int answer, WhileOpen while_open)
{
    GetSeam().answers.enqueue({answer, std::move(while_open)});
}

QList<MessageBoxForm::Shown> MessageBoxForm::ShownBoxes()
{
    return GetSeam().shown;
}

void MessageBoxForm::ResetSeam()
{
    GetSeam().answers.clear();
    GetSeam().shown.clear();
    // A toast an earlier case posted and never showed is not this case's.
    GetPostedToasts().texts.clear();
}
