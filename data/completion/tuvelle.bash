# bash completion for tuvelle

_tuvelle()
{
    local cur prev words cword
    _init_completion || return
    [[ $cur == -* ]] && COMPREPLY=($(compgen -W "--help --version" -- "$cur"))
}
complete -F _tuvelle tuvelle
