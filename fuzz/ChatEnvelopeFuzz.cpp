// The chat connection's handling of a received event, as
// VLSocketClient::OnChatSocketEvent does it short of sending and emitting:
// the envelope read and logged (masked text), the acknowledgement built and
// serialised, the items not handled before taken (in a set that lives as long
// as the run, so it fills and forgets), the circle counts and the notices
// extracted from them. The log text read from the wire bytes must be the
// text of the parsed envelope.
#include "ReceivedEvent.h"
#include "realtime/EnvelopeLog.h"
#include "realtime/rules/ChatEnvelopes.h"
#include "realtime/rules/ChatNoticeExtraction.h"
#include "realtime/rules/HandledChatItems.h"
#include "realtime/rules/MessageLogText.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const sio::event event = ReceivedEvent("/chat", data, size);
    comproto::ZEPMSG received;
    static EnvelopeReader reader("[chat socket event]", "chat socket消息失败");
    if (!reader.Read(event, &received))
        return 0;
    std::string from_wire;
    std::string from_message;
    AppendMessageLogText(received, event.GetMessage()->GetBinary(), &from_wire);
    AppendMessageLogText(received, &from_message);
    if (from_wire != from_message)
        __builtin_trap();
    std::string bytes;
    BuildChatAcknowledgement(received, 1700000000000).SerializeToString(&bytes);
    static HandledChatItems handled(64);
    const comproto::ZEPMSG fresh = handled.TakeNew(received);
    ExtractCircleCounts(fresh, 1001);
    ExtractNoticeMessages(fresh);
    return 0;
}
