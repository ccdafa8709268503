#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The white card that shares a link: the link as text with a button that
// copies it, its 144-pixel QR code with a small picture over the middle, a
// button that saves the QR code (without the picture) as a JPEG into a
// folder the user picks, and a hint. The circle and organisation share forms
// are this card with their own looks, title, link and file name.
class ShareCardForm : public QWidget {
    Q_OBJECT

public:
    // How a card looks where the cards differ.
    struct Looks {
        QString object_name;
        // What the copy and the download button's sheets say under the
        // pointer, e.g. "background:#1556C7;".
        QString copy_hover;
        QString download_hover;
    };

    ShareCardForm(const Looks& looks, const QString& title, QWidget* parent = nullptr);

    // The link in the text field and in the QR code.
    void ShowLink(const QString& link);
    QString Link() const;

    QLabel* logo_label() const { return logo_label_; }
    QPushButton* copy_button() const { return copy_link_button_; }
    QPushButton* download_button() const { return download_qrcode_button_; }

signals:
    void CloseClicked();

public slots:
    void OnCloseFormButtonClicked();
    void OnCopyLinkButtonClicked();
    void OnDownloadQrcodeButtonClicked();

protected:
    // The saved picture's file name, without a folder: the card keeps only
    // its bare name, so the file always lands in the chosen folder.
    virtual QString QrcodeFileName() const = 0;
    void paintEvent(QPaintEvent* event) override;

private:
    QPushButton* close_button_ = nullptr;
    QLabel* link_label_ = nullptr;
    QPushButton* copy_link_button_ = nullptr;
    QLabel* qrcode_label_ = nullptr;
    QLabel* logo_label_ = nullptr;
    QPushButton* download_qrcode_button_ = nullptr;
    QLabel* hint_label_ = nullptr;
};
