#pragma once

#include "model/VLAtMemberInfo.h"

#include <QList>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextEdit;

// The framed box in which a user writes the text of a new post: the text
// over a row with the "@ 提醒谁看" button, the count of mentioned members
// and, in mode 1, the document, video and picture buttons. It keeps at most
// `character_cap_` characters, cutting what goes beyond at the cursor, and
// turns its frame blue while the text has the focus. It decides nothing: it
// announces changes and clicks, and shows the mention choice handed back.
class ContentSettingWidget : public QWidget {
    Q_OBJECT

public:
    explicit ContentSettingWidget(int mode, QWidget* parent = nullptr);

    void ClearContent();
    void SetAtMemberInfoList(QList<VLAtMemberInfo> at_member_info_list, QList<int> at_member_id_list,
                             bool at_all);

    QTextEdit* text_edit() const { return text_edit_; }
    QPushButton* at_member_button() const { return at_member_button_; }
    QLabel* at_member_count_label() const { return at_member_count_label_; }
    QPushButton* file_button() const { return file_button_; }
    QPushButton* video_button() const { return video_button_; }
    QPushButton* image_button() const { return image_button_; }

    int character_cap_ = 200;

signals:
    void textChanged();
    void SelectAtMemberButtonClicked();
    void SelectFileButtonClicked();
    void SelectVideoButtonClicked();
    void SelectImageButtonClicked();

public slots:
    void OnTextEditTextChanged();
    void OnSelectAtMemberButtonClicked();
    void OnSelectFileButtonClicked();
    void OnSelectVideoButtonClicked();
    void OnSelectImageButtonClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* NewAttachmentButton(const QString& icon);

    QTextEdit* text_edit_ = nullptr;
    QWidget button_row_;
    QPushButton* at_member_button_ = nullptr;
    QLabel* at_member_count_label_ = nullptr;
    QPushButton* file_button_ = nullptr;
    QPushButton* video_button_ = nullptr;
    QPushButton* image_button_ = nullptr;
    bool has_attachment_buttons_ = false;
};
