# Sourced by test.sh: starts a Firebird server on 127.0.0.1:3050 for the tests
# that share a database between processes (several terminals, offline work).
# Exports BALCORA_TEST_SERVER_DIR (a folder the server may write to) and
# BALCORA_TEST_DB_PASSWORD; sets server_pid.

start_test_server() {
  local work=$1
  if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then
    echo "Um servidor Firebird já atende em 127.0.0.1:3050; os testes de servidor o usarão." >&2
    export BALCORA_TEST_SERVER_DIR=${BALCORA_TEST_SERVER_DIR:-}
    return 0
  fi
  if [ "$(id -u)" -ne 0 ] || ! id firebird >/dev/null 2>&1; then
    echo "Sem servidor Firebird para os testes de servidor (precisa de root)." >&2
    return 0
  fi
  local password=${BALCORA_TEST_DB_PASSWORD:-balcora-test}
  # The security database is reached embedded while no server runs.
  echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
    env -u FIREBIRD_LOCK isql-fb -q -user SYSDBA /var/lib/firebird/3.0/system/security3.fdb >/dev/null
  install -d -o firebird -g firebird -m 0770 "$work/server"
  chmod 0755 "$work"
  # The server keeps its own lock folder; the one the tests use belongs to root.
  env -u FIREBIRD_LOCK setpriv --reuid=firebird --regid=firebird --init-groups /usr/sbin/firebird >"$work/firebird.log" 2>&1 &
  server_pid=$!
  for _ in $(seq 1 200); do
    (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null && break
    sleep 0.05
  done
  export BALCORA_TEST_SERVER_DIR="$work/server"
  export BALCORA_TEST_DB_PASSWORD=$password
}
