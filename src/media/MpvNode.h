#pragma once

#include <QMetaType>
#include <QVariant>

#include <mpv/client.h>

// The negative error code a libmpv call returned. A QVariant holding one is
// how a call that returns a QVariant reports failure; its type id is a user
// type id, which is how receivers recognise it.
struct MpvErrorCode {
    int error = 0;
};
Q_DECLARE_METATYPE(MpvErrorCode)

// True for a QVariant of a user meta type, which is how an MpvErrorCode (or
// any value the player does not know) arrives.
inline bool IsMpvErrorVariant(const QVariant& value)
{
    return value.userType() >= QMetaType::User;
}

inline QVariant MpvErrorVariant(int error)
{
    return QVariant::fromValue(MpvErrorCode{error});
}

// A node built from a QVariant for a libmpv call. The node and everything it
// points to belong to this object until it is destroyed; libmpv only reads it.
class MpvBuiltNode {
public:
    explicit MpvBuiltNode(const QVariant& value);
    ~MpvBuiltNode();
    MpvBuiltNode(const MpvBuiltNode&) = delete;
    MpvBuiltNode& operator=(const MpvBuiltNode&) = delete;

    mpv_node* get() { return &node_; }
    const mpv_node& node() const { return node_; }

private:
    mpv_node node_;
};

// Converts a node (one libmpv returned, or one of ours) to a QVariant: text
// to QString, flag to bool, integers to qlonglong, doubles, arrays to
// QVariantList, maps to QVariantMap; anything else to an invalid QVariant.
QVariant MpvNodeToVariant(const mpv_node& node);
