#pragma once

#include "widgets/Label.h"

#include <QColor>

// The label of words and comments that other users wrote: a Label that
// follows no link and loads no resource (no image, no style sheet), whatever
// the text holds. Words are set as plain text; comment texts are escaped
// before their markup is added.
class ActivityTextLabel : public Label {
    Q_OBJECT

public:
    explicit ActivityTextLabel(QWidget* parent = nullptr);

    // The UI font at that pixel size and the text colour, over what lies
    // beneath ("background: transparent;font-family: <UI font>;
    // font-size: <n>px;color: <colour>;").
    void SetLook(int pixel_size, const QColor& colour);

    // The height of the laid-out text in whole pixels.
    int DocumentHeight() const;
    // Shows only the lines that fit wholly into the top `height` pixels (a
    // folded text), or with 0 every line again. The label's height is not
    // touched.
    void ShowWholeLinesWithin(int height);

    QVariant loadResource(int type, const QUrl& name) override;
};

// "<font color=#526C98>" + name + "：</font>" + text, both escaped; line
// breaks of the text are kept.
QString NamedCommentHtml(const QString& name, const QString& text);
