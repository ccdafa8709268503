#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

// The rounded search box: a magnifier at the left and a borderless line edit
// over the rest. It reports text changes and focus changes and searches
// nothing itself; users reach the line edit for placeholder, text and focus.
class SearchBar : public QWidget {
    Q_OBJECT

public:
    // A width of 0 lets the bar follow its layout.
    SearchBar(int font_pixel_size, int width, int height, int icon_left_margin,
              const QString& background_color, QWidget* parent = nullptr);
    ~SearchBar() override;

    QLineEdit* line_edit() const { return line_edit_; }

signals:
    void textChanged(QString text);
    void FocusStateChanged(bool is_focused);

public slots:
    void OnSearchLineEditTextChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString IdleStyle() const;
    void SetIcon(const QString& image);

    QLabel* icon_ = nullptr;
    QLineEdit* line_edit_ = nullptr;
    int height_ = 0;
    int width_ = 0;
    int icon_left_margin_ = 0;
    int font_pixel_size_ = 0;
    QString background_color_;
};
