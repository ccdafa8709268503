#pragma once

#include <QOpenGLWidget>

struct mpv_render_context;
class MpvController;
class MpvObject;

// Shows a player's video: libmpv's OpenGL render API draws each frame
// straight into this widget's framebuffer. Mouse moves and presses go on to
// the player's signals and to the parent widget.
class MpvGlWidget : public QOpenGLWidget {
    Q_OBJECT
public:
    MpvGlWidget(MpvObject* owner, QWidget* parent);
    ~MpvGlWidget() override;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private slots:
    void maybeUpdate();
    void self_frameSwapped();

private:
    static void onUpdate(void* widget);
    static void* getProcAddress(void* widget, const char* name);

    MpvObject* owner_;
    MpvController* controller_;
    mpv_render_context* render_context_ = nullptr;
    int gl_width_ = 0;
    int gl_height_ = 0;
};
