/*
 * Turns an event draft into the JSON body to post, or stops at the first faulty input.
 * BuildGroupEventSubmission checks the single fields first, then, for an event with fees, the
 * identity rows and invoice contents, and the extra fields last. The row helpers fill an array
 * passed by pointer and report through the same GroupEventSubmission type, where kNone means that
 * the array is complete. A fault returns at once, so a half-built event object never reaches the
 * caller.
 */
#include "GroupEventSubmission.h"

#include <QJsonArray>

namespace {

// row stays -1 for a fault of a single field, and event is left empty.
GroupEventSubmission Fault(GroupEventFault fault, int row = -1)
{
    GroupEventSubmission submission;
    submission.fault = fault;
    submission.row = row;
    return submission;
}

// The identity elements, or the first faulty input.
GroupEventSubmission CollectIdentities(const GroupEventDraft& draft, QJsonArray* identities)
{
    // Rows are finished one by one, so a missing price in row 0 is reported before a missing name
    // in row 1. An empty list passes.
    for (int row = 0; row < draft.identities.size(); ++row) {
        const GroupEventDraftIdentity& identity = draft.identities.at(row);
        const QString name = identity.name.trimmed();
        const QString price = identity.price.trimmed();
        const QString discount_price = identity.discount_price.trimmed();
        if (name.isEmpty())
            return Fault(GroupEventFault::kIdentityName, row);
        if (price.isEmpty())
            return Fault(GroupEventFault::kIdentityPrice, row);
        // The discount price is demanded and sent only with the early discount on; otherwise text
        // left in that field is ignored.
        if (draft.has_early_discount && discount_price.isEmpty())
            return Fault(GroupEventFault::kIdentityDiscountPrice, row);
        QJsonObject element{{QStringLiteral("id"), identity.id},
                            {QStringLiteral("name"), name},
                            {QStringLiteral("price"), price}};
        if (draft.has_early_discount)
            element.insert(QStringLiteral("discount_price"), discount_price);
        identities->append(element);
    }
    return Fault(GroupEventFault::kNone);
}

// Extra fields and invoice contents: {"id", <text key>} per row.
GroupEventSubmission CollectItems(const QVector<GroupEventDraftItem>& items, const QString& text_key,
                                  GroupEventFault fault, QJsonArray* elements)
{
    // The caller chooses key and fault code, which lets one loop serve both lists: invoice
    // contents go out under "invoice_content", extra fields under "name".
    for (int row = 0; row < items.size(); ++row) {
        const QString text = items.at(row).text.trimmed();
        if (text.isEmpty())
            return Fault(fault, row);
        elements->append(QJsonObject{{QStringLiteral("id"), items.at(row).id}, {text_key, text}});
    }
    return Fault(GroupEventFault::kNone);
}

}  // namespace

QString FormatGroupEventTime(const QDateTime& time)
{
    // toUTC() has to come first: the quoted 'Z' is a literal, so toString() alone would print
    // local time under a UTC mark.
    return time.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

GroupEventSubmission BuildGroupEventSubmission(const GroupEventDraft& draft)
{
    const QString name = draft.name.trimmed();
    if (name.isEmpty())
        return Fault(GroupEventFault::kName);
    // The abbreviation's text is not examined here; the caller must have set the flag for the very
    // text the draft now holds.
    if (!draft.abbr_accepted)
        return Fault(GroupEventFault::kAbbr);
    if (draft.end_at < draft.begin_at)
        return Fault(GroupEventFault::kTimes);

    QJsonObject event{{QStringLiteral("name"), name},
                      {QStringLiteral("description"), draft.description.trimmed()},
                      {QStringLiteral("name_abbr_en"), draft.name_abbr_en.trimmed()},
                      {QStringLiteral("begin_at"), FormatGroupEventTime(draft.begin_at)},
                      {QStringLiteral("end_at"), FormatGroupEventTime(draft.end_at)},
                      {QStringLiteral("is_charged"), draft.is_charged}};
    // For a free event the discount flag, identities and invoice contents are skipped unchecked,
    // so leftovers in those inputs cannot block it.
    if (draft.is_charged) {
        event.insert(QStringLiteral("has_early_discount"), draft.has_early_discount);
        if (draft.has_early_discount)
            event.insert(QStringLiteral("discount_before"), FormatGroupEventTime(draft.discount_before));
        QJsonArray identities;
        GroupEventSubmission stop = CollectIdentities(draft, &identities);
        if (stop.fault != GroupEventFault::kNone)
            return stop;
        event.insert(QStringLiteral("register_identity"), identities);
        QJsonArray invoices;
        stop = CollectItems(draft.invoice_contents, QStringLiteral("invoice_content"),
                            GroupEventFault::kInvoiceContent, &invoices);
        if (stop.fault != GroupEventFault::kNone)
            return stop;
        event.insert(QStringLiteral("invoice_content"), invoices);
    }
    // Checked with or without fees; an empty list still sends an empty array.
    QJsonArray other_infos;
    const GroupEventSubmission stop =
        CollectItems(draft.other_infos, QStringLiteral("name"), GroupEventFault::kOtherInfo, &other_infos);
    if (stop.fault != GroupEventFault::kNone)
        return stop;
    event.insert(QStringLiteral("other_info"), other_infos);

    GroupEventSubmission submission;
    submission.event = event;
    return submission;
}
