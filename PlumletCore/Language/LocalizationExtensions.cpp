#include "Language/Localization.h"

namespace Localization {

namespace {

// Texts of features added after the catalogue, in the catalogue's form: key (Simplified
// Chinese), then English, Korean, Japanese, Portuguese and French. Our own translations.
constexpr Entry added[] = {
    {u"登录时打开",
     {u"Open at Login", u"로그인 시 열기", u"ログイン時に開く", u"Abrir ao iniciar sessão",
      u"Ouvrir à l’ouverture de session"}},
    {u"同步…", {u"Sync…", u"동기화…", u"同期…", u"Sincronizar…", u"Synchroniser…"}},
    {u"同步", {u"Sync", u"동기화", u"同期", u"Sincronização", u"Synchronisation"}},
    {u"服务器地址", {u"Server Address", u"서버 주소", u"サーバアドレス", u"Endereço do servidor", u"Adresse du serveur"}},
    {u"用户名", {u"User Name", u"사용자 이름", u"ユーザ名", u"Nome de usuário", u"Nom d’utilisateur"}},
    {u"密码", {u"Password", u"암호", u"パスワード", u"Senha", u"Mot de passe"}},
    {u"日历", {u"Calendar", u"캘린더", u"カレンダー", u"Calendário", u"Calendrier"}},
    {u"立即同步", {u"Sync Now", u"지금 동기화", u"今すぐ同期", u"Sincronizar agora", u"Synchroniser maintenant"}},
    {u"关闭", {u"Close", u"닫기", u"閉じる", u"Fechar", u"Fermer"}},
    {u"取消", {u"Cancel", u"취소", u"キャンセル", u"Cancelar", u"Annuler"}},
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
};

} // namespace

std::span<const Entry> extensions()
{
    return added;
}

} // namespace Localization
