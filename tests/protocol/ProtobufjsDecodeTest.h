#pragma once

#include <QObject>

// The platform server's protobufjs, loading the same schema files, reads what
// the client builds into the values the client meant.
class ProtobufjsDecodeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void DecodesClientBuiltEnvelopes_data();
    void DecodesClientBuiltEnvelopes();
};
