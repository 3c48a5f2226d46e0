/*
 * Builds each storage failure through a factory named for its case and words it in Chinese, with
 * the payload appended only for read and write failures.
 */
#include "Storage/StorageError.h"

// `description()` reads `m_kind` and `m_payload`, so both must stay declared before `m_what`,
// whatever the order here. Keeping the UTF-8 bytes in a member lets `what()` return a pointer that
// outlives the call.
StorageError::StorageError(Case kind, const QString &payload)
    : m_kind(kind), m_payload(payload), m_what(description().toUtf8())
{
}

StorageError StorageError::read(const QString &payload) { return {Case::read, payload}; }
StorageError StorageError::write(const QString &payload) { return {Case::write, payload}; }
StorageError StorageError::emptyText() { return {Case::emptyText, {}}; }
StorageError StorageError::missingItem() { return {Case::missingItem, {}}; }
StorageError StorageError::unsupportedVersion() { return {Case::unsupportedVersion, {}}; }
StorageError StorageError::duplicateID() { return {Case::duplicateID, {}}; }

QString StorageError::description() const
{
    switch (m_kind) {
    case Case::read:
        return QStringLiteral("无法读取便签数据。") + m_payload;
    case Case::write:
        return QStringLiteral("未能保存这次更改。") + m_payload;
    case Case::emptyText:
        return QStringLiteral("请先写下待办内容。");
    case Case::missingItem:
        return QStringLiteral("这条待办已不存在。");
    case Case::unsupportedVersion:
        return QStringLiteral("便签数据来自更新的版本，请升级应用后再打开。");
    case Case::duplicateID:
        return QStringLiteral("便签数据中有重复记录，原始文件已保留。");
    }
    return {};
}
