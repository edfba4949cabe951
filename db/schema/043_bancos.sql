-- Bank and cash accounts, the cash book, transfers between accounts and the
-- payments made from the accounts, as the bank-account, cash and payment
-- files read them.

-- Accounts of the entities. BALCO is the ledger account: 3111 cash,
-- 3114 applications (TIPOAPLICMG their court type), others bank accounts.
-- CONTAC is the account number as typed, often with a dash before the
-- check digit; FONGRUPO and FONCODIGO its source of funds.
CREATE TABLE DESCON (
  CONTA                   INTEGER NOT NULL,
  EMPRESA                 INTEGER,
  BANCO                   VARCHAR(5),
  AGENCIA                 VARCHAR(10),
  CONTAC                  VARCHAR(20),
  BALCO                   VARCHAR(20),
  TIPOAPLICMG             VARCHAR(2),
  NOME_COMPLETO           VARCHAR(100),
  FONGRUPO                VARCHAR(2),
  FONCODIGO               VARCHAR(3),
  CONSTRAINT PK_DESCON PRIMARY KEY (CONTA)
);
CREATE INDEX IX_DESCON_EMPRESA ON DESCON (EMPRESA);
CREATE INDEX IX_DESCON_BALCO ON DESCON (BALCO);

-- Cash book: every entry of an account. CHEQN 'DESCON' marks the entries
-- the month's movement leaves out of the bank balance.
CREATE TABLE ORDCAI (
  NUMLAN                  INTEGER,
  CONTA                   INTEGER,
  DTLAN                   DATE,
  CREDI                   NUMERIC(15,2),
  DEBIT                   NUMERIC(15,2),
  CHEQN                   VARCHAR(20),
  HISTO                   VARCHAR(200)
);
CREATE INDEX IX_ORDCAI_CONTA ON ORDCAI (CONTA, DTLAN);

-- Transfers of money from one account to another.
CREATE TABLE TRANSFERENCIA (
  NUMLAN                  INTEGER,
  DTLAN                   DATE,
  CONTAORIGEM             INTEGER,
  CONTADESTINO            INTEGER,
  VALOR                   NUMERIC(15,2),
  HISTO                   VARCHAR(200)
);
CREATE INDEX IX_TRANSFERENCIA_DTLAN ON TRANSFERENCIA (DTLAN);

-- Payment orders. COMP 'S' marks a completed order; a negative VALOR is a
-- cancellation.
CREATE TABLE ORDPAG (
  ORDPG                   INTEGER NOT NULL,
  ORDPGSEQ                INTEGER,
  DTPAG                   DATE,
  DATAE                   DATE,
  VALOR                   NUMERIC(15,2),
  COMP                    CHAR(1),
  PRODU                   VARCHAR(1000),
  CONSTRAINT PK_ORDPAG PRIMARY KEY (ORDPG)
);

-- How a payment order was paid: per commitment, settlement and account,
-- the amount (negative: a cancelled payment), the kind of document
-- (TIPODOCFINAN) and its number (CHEQN).
CREATE TABLE RATEIO_PAGAMENTO (
  ID                      INTEGER,
  ORDPG                   INTEGER,
  ORDPGSEQ                INTEGER,
  DTLAN                   DATE,
  NEMPG                   INTEGER,
  PKEMP                   INTEGER,
  NUMSUB                  INTEGER,
  VALOR                   NUMERIC(15,2),
  EMPRESA                 INTEGER,
  CONTA                   INTEGER,
  TIPODOCFINAN            INTEGER,
  CHEQN                   VARCHAR(20)
);
CREATE INDEX IX_RATEIO_PAGAMENTO_DTLAN ON RATEIO_PAGAMENTO (DTLAN);
CREATE INDEX IX_RATEIO_PAGAMENTO_ORDPG ON RATEIO_PAGAMENTO (ORDPG);


GRANT ALL ON DESCON TO PUBLIC;
GRANT ALL ON ORDCAI TO PUBLIC;
GRANT ALL ON TRANSFERENCIA TO PUBLIC;
GRANT ALL ON ORDPAG TO PUBLIC;
GRANT ALL ON RATEIO_PAGAMENTO TO PUBLIC;
