/*
 * Walks the listed inputs in order and returns at the first usable one, collecting log lines on
 * the way; without one, chosen stays at -1 and the log still shows every input examined.
 */
#include "AudioInputChoice.h"

AudioInputChoice ChooseAudioInput(const QVector<AudioInputCandidate>& inputs)
{
    AudioInputChoice choice;
    for (int i = 0; i < inputs.size(); ++i) {
        const AudioInputCandidate& input = inputs.at(i);
        choice.log_lines.append(QStringLiteral("[AudioInputDevice] detected: ") + input.name);
        if (!input.is_null && !input.name.isEmpty()) {
            choice.chosen = i;
            choice.name = input.name;
            choice.log_lines.append(QStringLiteral("[AudioInputDevice] selected: ") + input.name);
            return choice;
        }
        choice.log_lines.append(QStringLiteral("[AudioInputDevice] unselected: ") + input.name);
    }
    return choice;
}
