#pragma once

#include "report/AudioInputList.h"

#include <QObject>

// The plugin's root object: the audio inputs as Qt Multimedia lists them.
class AudioInputsPlugin : public QObject, public AudioInputList {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID VL_AUDIO_INPUT_LIST_IID)
    Q_INTERFACES(AudioInputList)

public:
    QVector<AudioInputCandidate> PulseAudioInputs() override;
};
