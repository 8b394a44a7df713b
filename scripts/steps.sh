# The step timer of ./test.sh and scripts/build-windows.sh: each step's wall
# time, summed up at the end, shows where the minutes go.
# shellcheck shell=bash
step_times=()
step_name=""
step_start=$SECONDS

# step NAME: ends the step before, if any, and announces NAME.
step() {
    [ -n "$step_name" ] && step_times+=("$(printf '%4ds  %s' $((SECONDS - step_start)) "$step_name")")
    step_name=$1
    step_start=$SECONDS
    [ -n "$step_name" ] && echo "== $step_name"
    return 0
}

# Ends the last step and prints every step's seconds.
step_summary() {
    step ""
    echo "Seconds per step:"
    printf '%s\n' "${step_times[@]}"
}
