#pragma once

// The OpenGL context that the video widgets and the web views share with
// every window's context. Qt makes it with the application object when
// Qt::AA_ShareOpenGLContexts is set; made here instead, before the first
// widget that draws with OpenGL, a start that shows neither (most of them)
// loads no OpenGL driver at all (with Mesa's software driver, some 50 MB and
// a thread per core). Every window's context made after this shares with
// it; so it must come before the first OpenGL widget is shown. GUI thread.
void EnsureSharedGlContext();
