/*
 * Lists the private slots that Qt Test finds by name and runs: a slot ending in _data supplies the
 * rows for the one named without the suffix, so both are renamed together.
 */
#pragma once

#include <QObject>

// The wire format against literal frames, both ways.
class PacketTest : public QObject {
    Q_OBJECT

private slots:
    void ParsesSocketPackets_data();
    void ParsesSocketPackets();
    void RejectsMalformedPackets_data();
    void RejectsMalformedPackets();
    void ReadsRefusalReason_data();
    void ReadsRefusalReason();
    void EncodesPackets_data();
    void EncodesPackets();
    void DecodesEventArguments();
    void RejectsBadEvents_data();
    void RejectsBadEvents();
    void ParsesOpenPacket_data();
    void ParsesOpenPacket();
    void GrowsRetryDelay_data();
    void GrowsRetryDelay();
};
