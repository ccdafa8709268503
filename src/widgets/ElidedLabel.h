#pragma once

#include <QLabel>
#include <QString>

// A one-line plain-text label that shows its text cut with "…" at the right
// whenever it is narrower than the text, and whole again once it is wide
// enough. Layouts may shrink it to nothing; it asks for the text's width.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void SetFullText(const QString& text);
    QString FullText() const { return full_text_; }
    // The width of the whole text in the label's font.
    int FullTextWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();

    QString full_text_;
};
