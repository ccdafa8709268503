#pragma once

// The audio inputs come from Qt Multimedia, which only a live report needs:
// it lives in a plugin of its own (src/audioinputs, common/ClientPlugin),
// which shares only this header with the client.

#include "report/rules/AudioInputChoice.h"

#include <QVector>
#include <QtPlugin>

class AudioInputList {
public:
    // The PulseAudio sources, in the system's order.
    virtual QVector<AudioInputCandidate> PulseAudioInputs() = 0;

protected:
    ~AudioInputList() = default;
};

#define VL_AUDIO_INPUT_LIST_IID "org.velora.client.AudioInputList/1"
Q_DECLARE_INTERFACE(AudioInputList, VL_AUDIO_INPUT_LIST_IID)
