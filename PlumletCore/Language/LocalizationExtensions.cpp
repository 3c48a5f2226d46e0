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
    {u"删除 %@ 项已完成的待办？",
     {u"Delete %@ completed tasks?", u"완료된 할 일 %@개를 삭제할까요?", u"完了済みのタスク %@ 件を削除しますか？",
      u"Apagar %@ tarefas concluídas?", u"Supprimer %@ tâches terminées ?"}},
    {u"可以撤销。", {u"You can undo this.", u"실행 취소할 수 있습니다.", u"取り消すことができます。",
                    u"Você pode desfazer isso.", u"Vous pourrez l’annuler."}},
    {u"取消", {u"Cancel", u"취소", u"キャンセル", u"Cancelar", u"Annuler"}},
    {u"搜索待办", {u"Search tasks", u"할 일 검색", u"タスクを検索", u"Pesquisar tarefas", u"Rechercher des tâches"}},
};

} // namespace

std::span<const Entry> extensions()
{
    return added;
}

} // namespace Localization
