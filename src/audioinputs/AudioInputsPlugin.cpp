#include "AudioInputsPlugin.h"

#include <QAudioDeviceInfo>

QVector<AudioInputCandidate> AudioInputsPlugin::PulseAudioInputs()
{
    // ffmpeg captures through PulseAudio, so only the sources that Qt lists
    // from PulseAudio are inputs here; the ALSA plugin's entries are PCM
    // names that mean nothing to "-f pulse".
    QVector<AudioInputCandidate> inputs;
    for (const QAudioDeviceInfo& device : QAudioDeviceInfo::availableDevices(QAudio::AudioInput)) {
        if (device.realm() != QLatin1String("alsa"))
            inputs.append({device.isNull(), device.deviceName()});
    }
    return inputs;
}
