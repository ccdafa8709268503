/*
 * Turns QVariants into mpv node trees and back, recursing into lists and maps. Building allocates
 * text, keys and lists from the C heap, and freeing walks the same tree, so both must agree on
 * which formats own memory; MpvBuiltNode ties the pair to one lifetime. The way back copies what
 * it reads and leaves the node to its owner.
 */
#include "MpvNode.h"

#include <QStringList>

#include <cstdlib>
#include <cstring>

namespace {

// Declared ahead because BuildNode calls it to undo a half-built map.
void FreeNode(mpv_node* node);

// A NUL-terminated copy of the UTF-8 text, or null when it cannot be allocated.
char* CopyText(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    // The extra byte takes the NUL that QByteArray keeps after its data: "abc" needs four.
    char* copy = static_cast<char*>(std::malloc(utf8.size() + 1));
    if (copy)
        std::memcpy(copy, utf8.constData(), utf8.size() + 1);
    return copy;
}

// MPV_FORMAT_NONE owns no memory, so FreeNode may be given such a node at any time.
mpv_node EmptyNode()
{
    mpv_node node;
    std::memset(&node, 0, sizeof node);
    node.format = MPV_FORMAT_NONE;
    return node;
}

// Gives a complete list or null. The zeroed slots read as empty nodes and null keys, so a partly
// filled list can be freed.
mpv_node_list* NewList(int count, bool with_keys)
{
    auto* list = static_cast<mpv_node_list*>(std::calloc(1, sizeof(mpv_node_list)));
    if (!list)
        return nullptr;
    list->num = count;
    // Room for at least one entry, since calloc may return null for zero and an empty list would
    // then look like a failed allocation.
    list->values = static_cast<mpv_node*>(std::calloc(qMax(count, 1), sizeof(mpv_node)));
    if (with_keys)
        list->keys = static_cast<char**>(std::calloc(qMax(count, 1), sizeof(char*)));
    if (!list->values || (with_keys && !list->keys)) {
        std::free(list->values);
        std::free(list->keys);
        std::free(list);
        return nullptr;
    }
    return list;
}

// An unsupported type or a failed allocation gives an MPV_FORMAT_NONE node, not an error. The
// format of text or a list is set only once its memory exists, so FreeNode can rely on it.
mpv_node BuildNode(const QVariant& value)
{
    mpv_node node = EmptyNode();
    const int type = value.userType();
    if (type == QMetaType::QString) {
        node.u.string = CopyText(value.toString());
        if (node.u.string)
            node.format = MPV_FORMAT_STRING;
    } else if (type == QMetaType::Bool) {
        node.format = MPV_FORMAT_FLAG;
        node.u.flag = value.toBool() ? 1 : 0;
    } else if (type == QMetaType::Int || type == QMetaType::UInt || type == QMetaType::LongLong ||
               type == QMetaType::ULongLong) {
        node.format = MPV_FORMAT_INT64;
        node.u.int64 = value.toLongLong();
    } else if (type == QMetaType::Double) {
        node.format = MPV_FORMAT_DOUBLE;
        node.u.double_ = value.toDouble();
    } else if (value.canConvert<QVariantList>()) {
        // A QStringList comes here too: {"loadfile", "/a.mkv"} becomes an array of two string
        // nodes.
        const QVariantList items = value.toList();
        mpv_node_list* list = NewList(items.size(), false);
        if (!list)
            return node;
        for (int i = 0; i < items.size(); ++i)
            list->values[i] = BuildNode(items.at(i));
        node.format = MPV_FORMAT_NODE_ARRAY;
        node.u.list = list;
    } else if (value.canConvert<QVariantMap>()) {
        const QVariantMap items = value.toMap();
        mpv_node_list* list = NewList(items.size(), true);
        if (!list)
            return node;
        // Set before the loop, so that FreeNode can release the map if a key cannot be copied.
        // When the third key fails, num becomes 2 and the two finished pairs are freed.
        node.format = MPV_FORMAT_NODE_MAP;
        node.u.list = list;
        int i = 0;
        for (auto it = items.cbegin(); it != items.cend(); ++it, ++i) {
            list->keys[i] = CopyText(it.key());
            if (!list->keys[i]) {
                list->num = i;  // only what was built so far is freed
                FreeNode(&node);
                return node;
            }
            list->values[i] = BuildNode(it.value());
        }
    }
    return node;
}

// Releases what BuildNode allocated, children before their list, and leaves the node empty, so a
// second call does nothing. It is not for nodes libmpv returned, which go to free_node_contents.
void FreeNode(mpv_node* node)
{
    switch (node->format) {
        case MPV_FORMAT_STRING:
            std::free(node->u.string);
            break;
        case MPV_FORMAT_NODE_ARRAY:
        case MPV_FORMAT_NODE_MAP: {
            mpv_node_list* list = node->u.list;
            for (int i = 0; i < list->num; ++i) {
                // Arrays have no keys.
                if (list->keys)
                    std::free(list->keys[i]);
                FreeNode(&list->values[i]);
            }
            std::free(list->keys);
            std::free(list->values);
            std::free(list);
            break;
        }
        default:
            break;
    }
    *node = EmptyNode();
}

}  // namespace

MpvBuiltNode::MpvBuiltNode(const QVariant& value) : node_(BuildNode(value)) {}

MpvBuiltNode::~MpvBuiltNode()
{
    FreeNode(&node_);
}

QVariant MpvNodeToVariant(const mpv_node& node)
{
    switch (node.format) {
        case MPV_FORMAT_STRING:
            return QString::fromUtf8(node.u.string);
        case MPV_FORMAT_FLAG:
            return bool(node.u.flag);
        case MPV_FORMAT_INT64:
            return qlonglong(node.u.int64);
        case MPV_FORMAT_DOUBLE:
            return node.u.double_;
        case MPV_FORMAT_NODE_ARRAY: {
            QVariantList list;
            list.reserve(node.u.list->num);
            for (int i = 0; i < node.u.list->num; ++i)
                list.append(MpvNodeToVariant(node.u.list->values[i]));
            return list;
        }
        case MPV_FORMAT_NODE_MAP: {
            // The map sorts by key, so mpv's own order is lost, and a repeated key keeps its last
            // value.
            QVariantMap map;
            for (int i = 0; i < node.u.list->num; ++i)
                map.insert(QString::fromUtf8(node.u.list->keys[i]), MpvNodeToVariant(node.u.list->values[i]));
            return map;
        }
        default:
            return QVariant();
    }
}
