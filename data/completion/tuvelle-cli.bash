# bash completion for tuvelle-cli

_tuvelle_cli()
{
    local cur prev words cword
    _init_completion || return

    local commands="add list done reopen edit move parse help"
    local languages="system zh-Hans ko en ja pt fr"

    case $prev in
        --lang)
            COMPREPLY=($(compgen -W "$languages" -- "$cur"))
            return
            ;;
        --priority)
            COMPREPLY=($(compgen -W "low normal high" -- "$cur"))
            return
            ;;
        --due | --now | --text | --before | --after | --tz)
            return
            ;;
    esac

    # The command is the first word that is neither an option nor --lang's value.
    local i command=""
    for ((i = 1; i < cword; i++)); do
        case ${words[i]} in
            --lang) ((i++)) ;;
            -*) ;;
            *) command=${words[i]}; break ;;
        esac
    done

    local options
    case $command in
        "") options="--lang --help --version" ;;
        add) options="--priority --due --no-due --json --help" ;;
        list) options="--open --done --all --json --help" ;;
        done | reopen) options="--json --help" ;;
        edit) options="--text --priority --due --no-due --json --help" ;;
        move) options="--before --after --json --help" ;;
        parse) options="--now --tz --jsonl --help" ;;
        *) return ;;
    esac
    if [[ -z $command && $cur != -* ]]; then
        COMPREPLY=($(compgen -W "$commands" -- "$cur"))
    else
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
    fi
}
complete -F _tuvelle_cli tuvelle-cli
