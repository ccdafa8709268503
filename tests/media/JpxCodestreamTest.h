#pragma once

#include <QObject>

// The size of a JPEG 2000 image as its own headers say, read from
// codestreams and JP2 files that openjpeg wrote, against what openjpeg reads
// of them and holds to decode them; and the headers it cannot read.
class JpxCodestreamTest : public QObject {
    Q_OBJECT
private slots:
    void ReadsWhatOpenjpegReads_data();
    void ReadsWhatOpenjpegReads();
    void RefusesWhatIsNoCodestream_data();
    void RefusesWhatIsNoCodestream();
};
