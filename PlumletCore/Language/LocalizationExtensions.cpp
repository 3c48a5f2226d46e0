/*
 * Supplies the second table of interface texts, which messages() merges with entries() into the
 * hash that text() searches. Rows are filled by position, in the field order of Translation, so
 * two languages swapped by mistake still compile and simply show the wrong text. Placeholders are
 * part of each text: NoteLanguage::format() fills %@, while %1 and %2 have the form QString::arg()
 * fills. Each translation carries the same placeholders as its key, and a new row must do so too,
 * or the value is lost in that language.
 */
#include "Language/Localization.h"

namespace Localization {

namespace {

// Texts of features added after the catalogue, in the catalogue's form: key (Simplified
// Chinese), then English, Korean, Japanese, Portuguese and French. Our own translations.
constexpr Entry added[] = {
    {u"登录时打开",
     {u"Open at Login", u"로그인 시 열기", u"ログイン時に開く", u"Abrir ao iniciar sessão",
      u"Ouvrir à l’ouverture de session"}},
    {u"标记完成", {u"Complete", u"완료", u"完了にする", u"Concluir", u"Terminer"}},
    {u"打开", {u"Open", u"열기", u"開く", u"Abrir", u"Ouvrir"}},
    {u"%@ 项待办已逾期",
     {u"%@ tasks are overdue", u"할 일 %@개의 기한이 지났습니다", u"%@ 件のタスクが期限を過ぎています",
      u"%@ tarefas estão atrasadas", u"%@ tâches sont en retard"}},
    {u"提前提醒", {u"Remind Me Early", u"미리 알림", u"早めに通知", u"Lembrar antes", u"Me rappeler plus tôt"}},
    {u"不提前", {u"None", u"안 함", u"なし", u"Nenhum", u"Aucun"}},
    {u"提前 %@ 分钟",
     {u"%@ Minutes Before", u"%@분 전", u"%@ 分前", u"%@ minutos antes", u"%@ minutes avant"}},
    {u"删除", {u"Delete", u"삭제", u"削除", u"Apagar", u"Supprimer"}},
    {u"待办已删除", {u"Task deleted", u"할 일을 삭제함", u"タスクを削除しました", u"Tarefa apagada", u"Tâche supprimée"}},
    {u"已删除 %@ 项待办",
     {u"%@ tasks deleted", u"할 일 %@개를 삭제함", u"%@ 件のタスクを削除しました", u"%@ tarefas apagadas",
      u"%@ tâches supprimées"}},
    {u"清除已完成…",
     {u"Clear Done…", u"완료 항목 지우기…", u"完了済みを消去…", u"Limpar concluídas…", u"Effacer les terminées…"}},
    // A no-break space before a French question mark keeps it on its word's line.
    {u"删除 %@ 项已完成的待办？",
     {u"Delete %@ completed tasks?", u"완료된 할 일 %@개를 삭제할까요?", u"完了済みのタスク %@ 件を削除しますか？",
      u"Apagar %@ tarefas concluídas?", u"Supprimer %@ tâches terminées\u00A0?"}},
    {u"可以撤销。", {u"You can undo this.", u"실행 취소할 수 있습니다.", u"取り消すことができます。",
                    u"Você pode desfazer isso.", u"Vous pourrez l’annuler."}},
    {u"取消", {u"Cancel", u"취소", u"キャンセル", u"Cancelar", u"Annuler"}},
    {u"搜索待办", {u"Search tasks", u"할 일 검색", u"タスクを検索", u"Pesquisar tarefas", u"Rechercher des tâches"}},
    {u"同步…", {u"Sync…", u"동기화…", u"同期…", u"Sincronizar…", u"Synchroniser…"}},
    {u"同步", {u"Sync", u"동기화", u"同期", u"Sincronização", u"Synchronisation"}},
    {u"服务器地址", {u"Server Address", u"서버 주소", u"サーバアドレス", u"Endereço do servidor", u"Adresse du serveur"}},
    {u"用户名", {u"User Name", u"사용자 이름", u"ユーザ名", u"Nome de usuário", u"Nom d’utilisateur"}},
    {u"密码", {u"Password", u"암호", u"パスワード", u"Senha", u"Mot de passe"}},
    {u"日历", {u"Calendar", u"캘린더", u"カレンダー", u"Calendário", u"Calendrier"}},
    {u"立即同步", {u"Sync Now", u"지금 동기화", u"今すぐ同期", u"Sincronizar agora", u"Synchroniser maintenant"}},
    {u"关闭", {u"Close", u"닫기", u"閉じる", u"Fechar", u"Fermer"}},
    {u"仍然同步",
     {u"Sync Anyway", u"그래도 동기화", u"それでも同期", u"Sincronizar mesmo assim", u"Synchroniser quand même"}},
    {u"正在同步…", {u"Syncing…", u"동기화 중…", u"同期中…", u"Sincronizando…", u"Synchronisation…"}},
    {u"正在同步 %1/%2…",
     {u"Syncing %1 of %2…", u"동기화 중 %1/%2…", u"同期中 %1/%2…", u"Sincronizando %1 de %2…",
      u"Synchronisation %1 sur %2…"}},
    {u"同步失败：%1",
     {u"Sync failed: %1", u"동기화 실패: %1", u"同期に失敗しました：%1", u"Falha na sincronização: %1",
      u"Échec de la synchronisation : %1"}},
    {u"上次同步：%1",
     {u"Last synced: %1", u"마지막 동기화: %1", u"前回の同期：%1", u"Última sincronização: %1",
      u"Dernière synchronisation : %1"}},
    {u"此次同步将删除超过一半的任务，需要你确认。",
     {u"This sync would delete more than half of the tasks and needs your go-ahead.",
      u"이번 동기화는 작업의 절반 이상을 삭제하므로 확인이 필요합니다.",
      u"この同期ではタスクの半分以上が削除されるため、確認が必要です。",
      u"Esta sincronização apagaria mais da metade das tarefas e precisa da sua confirmação.",
      u"Cette synchronisation supprimerait plus de la moitié des tâches et attend votre accord."}},
    {u"没有可用的密钥服务：密码只保留到本次退出。",
     {u"No secret service is running: the password is kept until you quit.",
      u"비밀 서비스가 실행 중이 아닙니다. 암호는 종료할 때까지만 유지됩니다.",
      u"シークレットサービスが動いていません。パスワードは終了するまでだけ保持されます。",
      u"Nenhum serviço de segredos em execução: a senha fica guardada só até você sair.",
      u"Aucun service de secrets n’est actif : le mot de passe n’est gardé que jusqu’à la fermeture."}},
    {u"删除 1 项已完成的待办？",
     {u"Delete 1 completed task?", u"완료된 할 일 1개를 삭제할까요?", u"完了済みのタスク 1 件を削除しますか？",
      u"Apagar 1 tarefa concluída?", u"Supprimer 1 tâche terminée\u00A0?"}},
};

} // namespace

// The keys must differ from each other and from those of entries(), as messages() ends the process
// on the first repeat. Changing a key's Chinese wording here also means changing it wherever it is
// looked up: text() returns an unknown key as it is, so the mismatch shows up as Chinese text in
// every language, not as an error. format() only substitutes and does not adjust plurals, which is
// why deleting one completed task has its own row beside the %@ one.
std::span<const Entry> extensions()
{
    // The array converts to a span that carries its length, so a row added above needs no count
    // updated. Both the array and the literals its views point to have static storage, so the span
    // and the views copied into the hash stay valid.
    return added;
}

} // namespace Localization
