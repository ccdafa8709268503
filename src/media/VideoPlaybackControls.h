#pragma once

#include <QString>

class MpvObject;
class QLabel;
class QSlider;
class QUrl;

// What the video forms share: the time text, the source handed to the
// player, the looks of the control bar and the bookkeeping of the slider and
// of the file being played.

// A play time as "mm:ss": whole seconds (rounded, halves upwards), minutes
// not carried into hours (6000 s gives "100:00").
QString FormatPlayTime(double seconds);

// The text the player is given for a source: type 0 a network address (fully
// encoded, then percent-decoded again), type 1 a local file; empty, so that
// nothing is opened, for any other type.
QString PlayerSourceText(int source_type, const QUrl& url);

// The position slider and the half-transparent control bar that lies over
// the bottom of the picture.
extern const QString kVideoProgressSliderStyle;
extern const QString kPlayControlBarStyle;

// Keeps a control bar's slider and its "position/duration" text in step with
// the player's reports. Until a duration is known the text stays as it is.
class PlayProgress {
public:
    PlayProgress(QSlider* slider, QLabel* time_label);

    // Negative values, the player's "unknown", change nothing; false then.
    bool ShowDuration(double seconds);
    bool ShowPosition(double seconds);

    // Where a seek to that slider position goes: never past the play length.
    static double SeekTarget(const MpvObject& player, int position);

    const QString& duration_text() const { return duration_text_; }

private:
    QSlider* slider_;
    QLabel* time_label_;
    QString duration_text_;
};

// The file a form plays, and what became of the files it opened. The player
// reports the end of every file the same way: a video that played to its end
// (the form rewinds it), one that could not be loaded (opening it again at
// once would retry without end) and one that a newer open replaced (its end
// says nothing about the new one). It also knows whether a stop will be
// answered by an end report at all.
class PlayedFile {
public:
    enum class End { Finished, FailedToLoad, Replaced };

    explicit PlayedFile(MpvObject* player) : player_(player) {}

    // Opens the source (PlayerSourceText) from its start; a source without
    // text opens nothing.
    void Open(int source_type, const QUrl& url);
    // Opens the last source again and holds it paused at the start.
    void OpenPausedAtStart();
    // The player loaded the file it was handed last.
    void Loaded() { loaded_ = true; }
    // An end report came.
    End Ended();
    // A file is loading or playing, so a stop ends it with an end report.
    bool IsOpen() const { return open_files_ > 0; }

private:
    void OpenLast();

    MpvObject* player_;
    QString source_;
    int open_files_ = 0;
    bool loaded_ = false;
};
