/*
 * Keeps a column of upload cards for the files attached to a post and reports when the whole set
 * is stored. Adding a file creates a card, an empty record and an upload in one go; the card's
 * signals then fill the record, restart the upload or remove the file. Paths, cards and records
 * are parallel lists, so one index must mean the same file in all three. The handlers find that
 * index from the signal's sender, and after a success or a removal the records are counted again
 * to decide whether the host can be told.
 */
#include "activities/PostActivityFileUploadWidget.h"

#include "common/Logging.h"
#include "common/constants/AppConstants.h"
#include "common/constants/ResourcePaths.h"
#include "upload/FileProcessForm.h"
#include "widgets/StyledBackground.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int kSpacing = 24;
constexpr int kAddButtonHeight = 64;

}  // namespace

PostActivityFileUploadWidget::PostActivityFileUploadWidget(QWidget* parent) : QWidget(parent)
{
    setFixedSize(578, kAddButtonHeight);
    add_button_ = new QPushButton;
    add_button_->setObjectName(QStringLiteral("add_file_button_"));
    add_button_->setFixedHeight(kAddButtonHeight);
    add_button_->setIconSize(QSize(22, 22));
    add_button_->setCursor(Qt::PointingHandCursor);
    add_button_->setStyleSheet(
        QStringLiteral("QPushButton{background: #F5F5F5;border-radius: 8px;font-family: ") + kUiFontFamily +
        QStringLiteral(";font-weight: bold;font-size: 18px;padding:21px;color: #FFFFFF;"
                       "image:url(") +
        kImgAddFile + QStringLiteral(");}QPushButton::hover{background: #D9D9D9;image:url(") +
        kImgAddFileHover + QStringLiteral(");}"));

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(kSpacing);
    layout_->addWidget(add_button_);
}

void PostActivityFileUploadWidget::AddFiles(const QStringList& file_paths)
{
    // Marks the first new index, so files already listed get no second card: with 3 present and 2
    // added, the loop runs for 3 and 4.
    const int present = file_paths_.size();
    // The widget has a fixed height, so growth is summed by hand. From the empty height of 64, two
    // cards of, say, 80 give 64 + 2 × (80 + 24) = 272.
    int height = this->height();
    file_paths_ += file_paths;
    for (int i = present; i < file_paths_.size(); ++i) {
        auto* card = new FileProcessForm(1);
        card->SetFileInfo(file_paths_.at(i));
        card->SetLocked(locked_);
        connect(card, &FileProcessForm::CancelFileProcess, this,
                &PostActivityFileUploadWidget::OnCancelFileProcess);
        connect(card, &FileProcessForm::UploadSucceed, this,
                &PostActivityFileUploadWidget::OnFileUploadSucceed);
        connect(card, &FileProcessForm::UploadFailed, this,
                &PostActivityFileUploadWidget::OnFileUploadFailed);
        connect(card, &FileProcessForm::UploadRetry, this, &PostActivityFileUploadWidget::OnUploadRetry);
        // Inserting before the button keeps the cards in path order and the button last.
        layout_->insertWidget(layout_->indexOf(add_button_), card);
        cards_.append(card);
        // The empty record must exist before StartFileUpload, which writes to it by index.
        records_.append(VLFile());
        height += card->height() + kSpacing;
        StartFileUpload(i);
    }
    // The ninth file takes away the button and its spacing. The test is isHidden() and not
    // isVisible(), because the first files are added before the list itself is shown, when
    // isVisible() would be false.
    if (file_paths_.size() >= kMaxFiles && !add_button_->isHidden()) {
        add_button_->hide();
        height -= kAddButtonHeight + kSpacing;
    }
    setFixedHeight(height);
}

void PostActivityFileUploadWidget::StartFileUpload(int index)
{
    // An unreadable file gives an empty record and no upload: the list stays
    // incomplete until its card is removed.
    records_[index] = cards_.at(index)->UploadFile(file_paths_.at(index));
}

int PostActivityFileUploadWidget::IndexOfCard(QObject* card) const
{
    for (int i = 0; i < cards_.size(); ++i) {
        if (cards_.at(i) == card)
            return i;
    }
    return -1;
}

void PostActivityFileUploadWidget::OnFileUploadSucceed(QString file_path, QString file_checksum,
                                                       QiniuUploadParameter upload_parameter)
{
    // The card, not the path, identifies the file. A card that was removed is no longer in cards_
    // and gives -1, so a late signal from it changes nothing.
    const int index = IndexOfCard(sender());
    if (index < 0)
        return;
    records_[index].upload_parameter = upload_parameter;
    CheckAllFilesUploaded();
}

void PostActivityFileUploadWidget::OnFileUploadFailed(QString file_path, QString, int error_code)
{
    // The card shows the failure and its retry; the list stays incomplete.
    qCDebug(lcActivities) << "PostActivityFileUploadWidget::OnFileUploadFailed" << file_path << error_code;
}

void PostActivityFileUploadWidget::CheckAllFilesUploaded()
{
    // Counted afresh from the records each time, so removals and retries cannot leave a stale
    // total. With 2 of 3 stored nothing is sent; removing the third makes it 2 of 2.
    int stored = 0;
    for (const VLFile& record : qAsConst(records_)) {
        if (!record.upload_parameter.uptoken.isEmpty())
            ++stored;
    }
    qCDebug(lcActivities) << "PostActivityFileUploadWidget::CheckAllFilesUploaded" << stored
                          << records_.size();
    if (records_.isEmpty() || stored != records_.size())
        return;
    // The numbers go into a copy at the moment of sending, so they have no gaps after a removal:
    // cards 0 and 2 of three go out as 0 and 1.
    QVector<VLFile> files = records_;
    for (int i = 0; i < files.size(); ++i)
        files[i].sequence = i;
    emit AllFilesUploadSucceed(files);
}

void PostActivityFileUploadWidget::OnUploadRetry(QString file_path)
{
    qCDebug(lcActivities) << "PostActivityFileUploadWidget::OnUploadRetry" << file_path;
    const int index = IndexOfCard(sender());
    if (index >= 0)
        StartFileUpload(index);
}

void PostActivityFileUploadWidget::OnCancelFileProcess()
{
    const int index = IndexOfCard(sender());
    if (index < 0)
        return;
    FileProcessForm* card = cards_.at(index);
    const int card_height = card->height();
    layout_->removeWidget(card);
    // A card whose file could not be read never started an upload.
    if (card->finished_ || records_.at(index).checksum.isEmpty()) {
        card->hide();
        card->deleteLater();
    } else {
        // Its running upload deletes it when it ends and reports nothing.
        card->setParent(nullptr);
        card->Cancel();
        card->hide();
    }
    // All three lists shrink at the same position before any signal goes out, so handlers see them
    // in step.
    cards_.remove(index);
    file_paths_.removeAt(index);
    records_.remove(index);

    // The removed card may have been the last unfinished one. If the set was complete already,
    // this sends it again without the removed file, and the host's copy is replaced.
    if (!records_.isEmpty())
        CheckAllFilesUploaded();
    // Eight cards left means there were nine and the button was hidden: it returns in the card's
    // place and the height is left alone. Otherwise the card and one spacing come off.
    if (cards_.size() == kMaxFiles - 1) {
        add_button_->show();
    } else {
        setFixedHeight(height() - card_height - kSpacing);
    }
    // Sent last, because the host drops the whole list when no file is left. The index is the
    // position before the removal.
    emit RemoveFile(index);
}

void PostActivityFileUploadWidget::CancelUnfinishedUploads()
{
    // Detached cards stay in cards_ although their uploads will delete them, so the caller must
    // let the list go right after this.
    for (int i = 0; i < cards_.size(); ++i) {
        FileProcessForm* card = cards_.at(i);
        // Ended cards, and cards that never started, go with the list.
        if (card->finished_ || records_.at(i).checksum.isEmpty())
            continue;
        layout_->removeWidget(card);
        card->setParent(nullptr);
        card->Cancel();
        card->hide();
    }
}

void PostActivityFileUploadWidget::SetLocked(bool locked)
{
    // Remembered so that AddFiles can give later cards the same state.
    locked_ = locked;
    add_button_->setEnabled(!locked);
    for (FileProcessForm* card : qAsConst(cards_))
        card->SetLocked(locked);
}

void PostActivityFileUploadWidget::paintEvent(QPaintEvent*)
{
    PaintStyledBackground(this);
}
