#pragma once

#include "model/VLFavoGroupDetail.h"

#include <QLabel>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The "分享圈" card: the invitation link to the current circle, its QR code
// with the circle's portrait in the centre, a button that copies the link
// and one that saves the QR code as a JPEG in a folder the user picks and
// opens it.
class GroupShareForm : public QWidget {
    Q_OBJECT

public:
    explicit GroupShareForm(QWidget* parent = nullptr);
    ~GroupShareForm() override;

    void SetFavoGroupDetail(const VLFavoGroupDetail& detail);

    // The link shown now (the label may show it shortened).
    const QString& share_link() const { return share_link_; }
    QLabel* link_label() const { return link_label_; }
    QLabel* qrcode_label() const { return qrcode_label_; }
    QLabel* logo_label() const { return logo_label_; }

public slots:
    void OnCloseFormButtonClicked();
    void OnCopyLinkButtonClicked();
    void OnDownloadQrcodeButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildTitleBar();
    QWidget* BuildLinkRow();
    QWidget* BuildQrcodeRow();

    QWidget title_bar_;
    QLabel title_label_;
    QPushButton close_button_;
    QLabel* link_label_ = nullptr;
    QLabel* qrcode_label_ = nullptr;
    QLabel* logo_label_ = nullptr;
    QLabel* hint_label_ = nullptr;
    VLFavoGroupDetail favo_group_detail_;
    QString share_link_;
};
