# least-busy-cores.sh - sourced by the measuring tools: least_busy_cores
# prints the two cores that were least busy over one second (from
# /proc/stat), as a taskset list such as "3,7".
least_busy_cores() {
  local a b
  a=$(grep '^cpu[0-9]' /proc/stat); sleep 1; b=$(grep '^cpu[0-9]' /proc/stat)
  paste <(echo "$a") <(echo "$b") | awk '{ n = NF / 2; t = 0; for (i = 2; i <= n; i++) t += $(i + n) - $i
    idle = $(5 + n) - $5 + $(6 + n) - $6; print substr($1, 4), (t > 0 ? idle / t : 0) }' |
    sort -k2 -g -r | head -2 | cut -d' ' -f1 | paste -sd,
}
