# bash completion for examctl
_examctl() {
  local cur prev words cword
  # "--shuffle-answers=SEED" stays one word.
  _init_completion -n = || return

  local command="" sub="" i
  for ((i = 1; i < cword; i++)); do
    case ${words[i]} in
      -*) ;;
      *)
        if [[ -z $command ]]; then command=${words[i]}
        elif [[ -z $sub ]]; then sub=${words[i]}; fi
        ;;
    esac
  done

  case $prev in
    --format)
      if [[ $sub == show ]]; then COMPREPLY=($(compgen -W "text gift xml" -- "$cur"))
      else COMPREPLY=($(compgen -W "gift aiken xml moodle-xml" -- "$cur")); fi
      return ;;
    -o | --output)
      if [[ $command == report ]]; then _filedir html
      elif [[ $sub == proof ]]; then _filedir
      elif [[ $sub == regrade ]]; then _filedir rez
      else _filedir dan; fi
      return ;;
    --journal) _filedir jsonl; return ;;
    --roster) _filedir csv; return ;;
    --attempt) COMPREPLY=($(compgen -W "best last first" -- "$cur")); return ;;
    --bank) _filedir dan; return ;;
    --xlsx) _filedir xlsx; return ;;
    --delimiter) COMPREPLY=($(compgen -W "',' ';'" -- "$cur")); return ;;
    --test) COMPREPLY=($(compgen -W "{1..12}" -- "$cur")); return ;;
    --group)
      if [[ $command == lab || $command == codes ]]; then COMPREPLY=($(compgen -g -- "$cur")); fi
      return ;;
    --banks) _filedir -d; return ;;
    --account) COMPREPLY=($(compgen -u -- "$cur")); return ;;
  esac

  case $command in
    "") COMPREPLY=($(compgen -W "bank results report codes labels lab --help --version" -- "$cur")) ;;
    bank)
      case $sub in
        "") COMPREPLY=($(compgen -W "build check show proof --help" -- "$cur")) ;;
        build)
          if [[ $cur == --shuffle-answers=* ]]; then return
          elif [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "-o --output --format --shuffle-answers --shuffle-answers= --skip-unfit -q --quiet --help" -- "$cur"))
            [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == *= ]] && compopt -o nospace
          # A source of any name: its format is told from what it holds.
          else _filedir; fi ;;
        check | show | proof)
          if [[ $cur == -* ]]; then
            local options="--help"
            [[ $sub == show ]] && options="--format --help"
            [[ $sub == proof ]] && options="--text --html -o --output --help"
            COMPREPLY=($(compgen -W "$options" -- "$cur"))
          else _filedir dan; fi ;;
      esac ;;
    results)
      case $sub in
        items)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--csv --delimiter --xlsx --test --group --bank --answers --help" -- "$cur"))
          else _filedir jsonl; fi ;;
        student)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--group --journal --banks --help" -- "$cur"))
          fi ;;
        regrade)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--bank --journal -o --output --force --help" -- "$cur"))
          else _filedir rez; fi ;;
        check)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--roster --journal --test --group --help" -- "$cur"))
          else _filedir rez; fi ;;
        grid)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--roster --attempt --csv --delimiter --xlsx --test --group --help" -- "$cur"))
          else _filedir rez; fi ;;
        *)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--csv --delimiter --xlsx --summary --test --group --help" -- "$cur"))
          else
            [[ -z $sub ]] && COMPREPLY=($(compgen -W "items student regrade check grid" -- "$cur"))
            _filedir rez
          fi ;;
      esac ;;
    report)
      if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "-o --output --journal --banks --roster --help" -- "$cur"))
      else _filedir rez; fi ;;
    codes)
      case $sub in
        "") COMPREPLY=($(compgen -W "set --help" -- "$cur")) ;;
        set)
          if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--group --help" -- "$cur"))
          else _filedir -d; fi ;;
      esac ;;
    labels)
      case $sub in
        "") COMPREPLY=($(compgen -W "set show --help" -- "$cur")) ;;
        set)
          # ENTRY, then TEXT, then DIR.
          local words_after=0
          for ((i = 3; i < cword; i++)); do [[ ${words[i]} == -* ]] || ((words_after++)); done
          if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--help" -- "$cur"))
          elif ((words_after == 0)); then COMPREPLY=($(compgen -W "9 10 11 12" -- "$cur"))
          elif ((words_after >= 2)); then _filedir -d; fi ;;
        show)
          if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--help" -- "$cur"))
          else _filedir -d; fi ;;
      esac ;;
    lab)
      case $sub in
        "") COMPREPLY=($(compgen -W "init check seats seat watch --help" -- "$cur")) ;;
        init)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--group --banks --default-codes --force --help" -- "$cur"))
          else _filedir -d; fi ;;
        check)
          if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--account --help" -- "$cur"))
          else _filedir -d; fi ;;
        seats)
          if [[ $cur == -* ]]; then COMPREPLY=($(compgen -W "--help" -- "$cur"))
          else _filedir -d; fi ;;
        watch)
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--roster --once --csv --help" -- "$cur"))
          else _filedir -d; fi ;;
        seat)
          # NAME (a seat's name or address), then DIR; --time and --name take a value.
          case $prev in
            --time) COMPREPLY=($(compgen -W "1 1.25 1.5 2 3" -- "$cur")); return ;;
            --name) return ;;
          esac
          local words_after=0
          for ((i = 3; i < cword; i++)); do
            [[ ${words[i]} == -* || ${words[i-1]} == --time || ${words[i-1]} == --name ]] ||
              ((words_after++))
          done
          if [[ $cur == -* ]]; then
            COMPREPLY=($(compgen -W "--reset --time --name --off --on --help" -- "$cur"))
          elif ((words_after >= 1)); then _filedir -d; fi ;;
      esac ;;
  esac
} && complete -F _examctl examctl
